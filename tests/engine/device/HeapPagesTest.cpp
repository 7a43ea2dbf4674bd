#include "engine/device/HeapPages.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bm::test {
namespace {

// Runs RestartWithLargePages in a child process with GLIBC_TUNABLES set to
// `preset` (or unset), restarting into a shell that writes what it got to
// `out`. The child's exit status: 0 from the shell, 7 when the call returned.
int RunChild(const char* preset, const std::string& out) {
    pid_t pid = fork();
    if (pid == 0) {
        if (preset)
            setenv("GLIBC_TUNABLES", preset, 1);
        else
            unsetenv("GLIBC_TUNABLES");
        const std::string script = "printf %s \"$GLIBC_TUNABLES\" > '" + out + "'";
        char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()), nullptr};
        HeapPages::RestartWithLargePages("/bin/sh", argv);
        _exit(7);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(HeapPages, StartsAgainAskingForLargePagesOnceAndLeavesOthersTunablesAlone) {
    if (std::getenv("LD_PRELOAD") && std::strstr(std::getenv("LD_PRELOAD"), "vgpreload"))
        GTEST_SKIP() << "under valgrind the program is not started again";
    TempFolder dir;
    const std::string out = (dir.path / "tunables").string();
    ASSERT_EQ(RunChild(nullptr, out), 0) << "started the given program again";
    EXPECT_EQ(Read(out), "glibc.malloc.hugetlb=1");
    // Already set, by an earlier start or by the user: no second start.
    EXPECT_EQ(RunChild("glibc.malloc.hugetlb=0", out + "2"), 7);
    EXPECT_EQ(Read(out + "2"), "");
    // A program that cannot be started: the call returns.
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("GLIBC_TUNABLES");
        char* argv[] = {const_cast<char*>("nothing"), nullptr};
        HeapPages::RestartWithLargePages("/nonexistent/program", argv);
        _exit(std::getenv("GLIBC_TUNABLES") ? 8 : 7);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 7) << "returned, without the variable left behind";
}

} // namespace
} // namespace bm::test
