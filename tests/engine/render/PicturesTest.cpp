/*
 * Exercises reading SVG drawings directly, fetching them ahead through a worker, and listing the
 * large ones in a directory. Each test writes its own small files to a temporary directory, then
 * compares what Pictures returns with the sizes and colours it wrote.
 */
#include "engine/render/Pictures.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace bm::test {
namespace {

namespace fs = std::filesystem;

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("bm-pictures-" + std::to_string(::getpid()));
        fs::create_directories(dir / "sub");
    }
    void TearDown() override {
        // Pictures is used through static calls, so what one test prefetched could otherwise reach
        // the next, whose directory has the same name.
        Pictures::Clear();
        fs::remove_all(dir);
    }
    // Fills only the left half, so the alpha of a pixel tells whether it was drawn. A name with a
    // directory in it needs that directory to exist, since the stream does not create one.
    fs::path Drawing(const std::string& name, int w, int h, const char* fill = "#3060C0") {
        fs::path file = dir / name;
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                            << "\" viewBox=\"0 0 " << w << ' ' << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w / 2
                            << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
        return file;
    }
    fs::path dir;
};

TEST_F(PicturesTest, APrefetchedDrawingIsTakenOnceWithTheRowsAReadWouldGive) {
    fs::path file = Drawing("sub/floor.svg", 64, 32);
    Picture direct = Pictures::Read(file);
    ASSERT_TRUE(direct.error.empty()) << direct.error;
    ASSERT_EQ(direct.width, 64);
    ASSERT_EQ(direct.height, 32);
    EXPECT_EQ(direct.rgba[3], 255);              // the left half is drawn
    // Byte (64 - 1) * 4 + 3 = 255 is the alpha of the last pixel in the first row.
    EXPECT_EQ(direct.rgba[(64 - 1) * 4 + 3], 0); // the right half is not

    Pictures::Prefetch({file, dir / "sub" / ".." / "sub" / "floor.svg"}); // one file, named twice
    Picture taken;
    // A third spelling of the path still finds the picture, so lookup cannot rest on the text of
    // the path.
    ASSERT_TRUE(Pictures::Take(dir / "sub/./floor.svg", taken));
    EXPECT_EQ(taken.width, direct.width);
    EXPECT_EQ(taken.height, direct.height);
    EXPECT_EQ(taken.rgba, direct.rgba);
    EXPECT_FALSE(Pictures::Take(file, taken)) << "a picture is handed over once; the next load reads it anew";
}

TEST_F(PicturesTest, AFileThatCannotBeReadGivesItsErrorThroughTheWorkerToo) {
    fs::path broken = dir / "broken.svg";
    // The tag is never closed, so this file opens but does not parse; the other one does not exist
    // at all.
    std::ofstream(broken) << "<svg width=\"600\" height=\"600\"";
    fs::path missing = dir / "missing.svg";
    Pictures::Prefetch({broken, missing});
    for (const fs::path& file : {broken, missing}) {
        Picture p;
        // Take returns true for a failed read too: it means a result was waiting, and the error
        // text tells whether it is usable.
        ASSERT_TRUE(Pictures::Take(file, p));
        EXPECT_NE(p.error.find(file.string()), std::string::npos) << p.error;
        EXPECT_TRUE(p.rgba.empty());
    }
}

TEST_F(PicturesTest, LargeDrawingsGoByTheDeclaredSizeLargestFirst) {
    Drawing("small.svg", 256, 256);
    fs::path wide = Drawing("sub/wide.svg", 1024, 400);
    fs::path big = Drawing("big.svg", 1024, 1024);
    std::ofstream(dir / "sized-in-units.svg") << "<svg width=\"100%\" height=\"100%\"></svg>";
    std::ofstream(dir / "not-a-drawing.png") << "<svg width=\"2000\" height=\"2000\">";
    // The limit is 262144 pixels: big has 1048576 and wide 409600, while small has only 65536. The
    // file sized in percent and the one with a .png ending are left out, and wide shows that
    // subdirectories are searched.
    EXPECT_EQ(Pictures::LargeDrawings(dir, 512 * 512), (std::vector<fs::path>{big, wide}));
    EXPECT_TRUE(Pictures::LargeDrawings(dir / "nowhere", 1).empty());
}

} // namespace
} // namespace bm::test
