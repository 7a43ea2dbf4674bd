#pragma once
// The crowd's per-frame systems: the detectors' queries, the capture pass, the
// formation and the idle hop. Each runs once a frame over the active objects
// that carry its component, after the components' own updates.
namespace bm {

struct CrowdSystems {
    /// Adds the systems to the frame; a second call does nothing.
    static void Install();
    static void Detect();
    static void Capture();
    static void Form();
    static void Hop();
};

} // namespace bm
