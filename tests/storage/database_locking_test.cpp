// One writer per shop: a second opening is refused while the first holds the shop, across
// compactions, and a holder that dies leaves nothing behind that blocks.
#include "storage/database.h"
#include "storage/storage_error.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvanta::storage {
namespace {

using test::readFile;
using test::TempDir;

TEST(DatabaseLocking, ASecondOpeningIsRefusedWithoutTouchingTheFileUntilTheFirstCloses) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    auto first = Database::open(path);
    first->put("entities", "a", Json{{"v", 1}});
    // A compaction puts a new file under the name; the lock must hold all the same.
    first->compact();
    const std::string bytes = readFile(path);

    try {
        Database::open(path);
        FAIL() << "a second writer was let in";
    } catch (const ShopInUseError& error) {
        EXPECT_EQ(std::string(error.what()), kShopInUse);
    }
    EXPECT_EQ(readFile(path), bytes);

    first->put("entities", "b", Json{{"v", 2}});
    first.reset();
    const auto second = Database::open(path);
    EXPECT_EQ(second->get("entities", "b")->at("v"), 2);
}

TEST(DatabaseLocking, AHolderThatIsKilledLeavesNoLockBehind) {
    TempDir dir;
    const auto path = dir.file("korvanta.db");
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const auto database = Database::open(path);
        (void)!::write(ready[1], "1", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the holder did not open the shop";
    ::close(ready[0]);

    EXPECT_THROW(Database::open(path), ShopInUseError);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_NO_THROW(Database::open(path));
    EXPECT_TRUE(std::filesystem::exists(lockFileOf(path))) << "the lock file stays for the next writer";
}

} // namespace
} // namespace korvanta::storage
