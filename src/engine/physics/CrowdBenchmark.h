#pragma once
// A measure of the crowd path: N small upright bodies drawn into 8 packed
// crowds, stepped at 60 Hz on the crowd grid and, for comparison, as spheres
// in a stock general-solver world. For the bench program and tests.
namespace bm {

struct CrowdBenchmarkResult {
    double gridMsPerStep = 0;   // median over the measured steps
    double bulletMsPerStep = 0; // the same crowds in a stock world
    int bodiesOnGrid = 0;       // how many went the grid path (all, when it works)
};

/// Runs in the active scene (objects made and removed inside the call);
/// `steps` are measured after as many warm-up steps, to let the crowds pack.
CrowdBenchmarkResult RunCrowdBenchmark(int bodies = 1000, int crowds = 8, int steps = 120);

} // namespace bm
