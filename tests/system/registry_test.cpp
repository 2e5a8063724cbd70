/*
 * Checks the registry kept in an ini-like file: what a change writes, what a reader gets back, and
 * what becomes of a file that is damaged or cannot be read. Most tests share a fixture with a path
 * in a temporary folder, put a file there, then drive a FileRegistry and compare both its answers
 * and the file on disk. The file is read on first use and not on construction, and a change is
 * written before the call returns, so the order of reads, writes and file swaps matters in these
 * tests. The last test covers RegistryKey, which works through whichever registry is installed.
 */
#include "engine/system/file_registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "engine/system/memory_registry.h"
#include "engine/system/service.h"
#include "temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace sys {
namespace {

constexpr RegistryRoot kHklm = RegistryRoot::LocalMachine;
constexpr RegistryRoot kHkcu = RegistryRoot::CurrentUser;
constexpr const char* kEngineKey = "Software\\KV17\\Tolmar Engine";

// Gives an empty string for a file that cannot be opened, the same as for an empty one. Binary
// mode keeps the bytes as they are for exact comparisons.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs. An existing file is replaced, but a missing folder is not made.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class FileRegistryTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer uses it. The registry file itself does not
    // exist until a test makes it.
    TempFolder folder;
    std::string path = folder.Path() + "registry.ini";
};

TEST_F(FileRegistryTest, RoundTripsKeysAndValuesThroughTheFile) {
    {
        FileRegistry registry(path);
        EXPECT_FALSE(registry.WriteDword(kHklm, kEngineKey, "forcegdi", 1)) << "writing needs the key";
        ASSERT_TRUE(registry.CreateKey(kHklm, kEngineKey));
        ASSERT_TRUE(registry.WriteDword(kHklm, kEngineKey, "forcegdi", 0x2A));
        // Creates the parent Software\Game along with it, so the next call creates a key that is
        // already there and must succeed as well.
        ASSERT_TRUE(registry.CreateKey(kHkcu, "Software\\Game\\Empty"));
        ASSERT_TRUE(registry.CreateKey(kHkcu, "Software\\Game"));
        // The name holds the separator '=' and a backslash, the text line ends, a backslash and a
        // byte outside ASCII. Unescaped, the line ends would split the entry and the '=' would end
        // the name early.
        ASSERT_TRUE(registry.WriteString(kHkcu, "Software\\Game", "a=b\\c", "line 1\nline 2\r\\end=\xE9"));
        ASSERT_TRUE(registry.WriteString(kHkcu, "Software\\Game", "empty", ""));
        // At the start of a line this name could pass for a section header.
        ASSERT_TRUE(registry.WriteDword(kHkcu, "Software\\Game", "[not a section", 5));
    }
    EXPECT_NE(ReadFile(path).find("[HKLM\\Software\\KV17\\Tolmar Engine]\nforcegdi=dword:0x0000002a\n"),
              std::string::npos)
        << ReadFile(path);

    // A second object has nothing in memory from the first, so its answers must come from the
    // file.
    FileRegistry reread(path);
    uint32_t dword = 0;
    std::string text;
    EXPECT_TRUE(reread.ReadDword(kHklm, "software\\kv17\\TOLMAR ENGINE", "ForceGDI", dword)) << "case does not matter";
    EXPECT_EQ(dword, 0x2Au);
    EXPECT_TRUE(reread.ReadString(kHkcu, "Software\\Game", "a=b\\c", text));
    EXPECT_EQ(text, "line 1\nline 2\r\\end=\xE9");
    EXPECT_TRUE(reread.ReadString(kHkcu, "Software\\Game", "empty", text));
    // The variable still held the text read before, so this also shows that an empty value
    // overwrites it.
    EXPECT_EQ(text, "");
    EXPECT_TRUE(reread.ReadDword(kHkcu, "Software\\Game", "[not a section", dword));
    EXPECT_EQ(dword, 5u);
    EXPECT_TRUE(reread.KeyExists(kHkcu, "Software\\Game\\Empty")) << "a key without values exists";
    EXPECT_TRUE(reread.KeyExists(kHkcu, "Software")) << "its parents exist with it";
    EXPECT_FALSE(reread.KeyExists(kHklm, "Software\\Game")) << "the roots are apart";
    EXPECT_FALSE(reread.ReadString(kHklm, kEngineKey, "forcegdi", text)) << "the other type";
    EXPECT_FALSE(reread.ReadDword(kHklm, kEngineKey, "missing", dword));
}

TEST_F(FileRegistryTest, ReadsNeverCreateKeysOrFiles) {
    FileRegistry registry(path);
    uint32_t dword = 0;
    std::string text;
    EXPECT_FALSE(registry.KeyExists(kHklm, kEngineKey));
    EXPECT_FALSE(registry.ReadDword(kHklm, kEngineKey, "forcegdi", dword));
    EXPECT_FALSE(registry.ReadString(kHkcu, "Software\\Game", "name", text));
    EXPECT_FALSE(registry.KeyExists(kHklm, kEngineKey));
    EXPECT_TRUE(registry.Data().keys.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileRegistryTest, HostileFileKeepsOnlyWhatMakesSense) {
    std::string text =
        "stray=dword:0x1\n"
        "[HKLM\\Software\\Good]\n"
        "ok=dword:0x00000007\n"
        "toolong=dword:0x123456789\n"
        "notHex=dword:0xZZ\n"
        "badescape=string:oops\\q\n"
        "nothing here\n"
        "odd=float:1.5\n"
        "[HKXX\\Software\\Bad]\n"
        "lost=dword:0x1\n"
        "[HKLM\\Software\\Unclosed\n"
        "[HKCU\\With_Zero]\n"
        "[HKCU\\Software\\Last]\n"
        "s=string:" +
        std::string(100000, 'x') +
        "\n"
        "t=string:fine";
    // The zero byte is put in afterwards because a string built from a literal would end at it.
    text[text.find("With") + 4] = '\0';
    RegistryData data;
    std::vector<std::string> problems;
    // Parsed directly only for the list of problems; the values are checked through the registry
    // below.
    ParseRegistryFile(text, data, problems);

    FileRegistry registry(path);
    // Written after the registry was constructed: the reads below find the values because loading
    // waits for the first use.
    WriteFile(path, text);
    uint32_t dword = 0;
    std::string value;
    EXPECT_TRUE(registry.ReadDword(kHklm, "Software\\Good", "ok", dword));
    EXPECT_EQ(dword, 7u);
    EXPECT_FALSE(registry.ReadDword(kHklm, "Software\\Good", "toolong", dword));
    EXPECT_FALSE(registry.ReadDword(kHklm, "Software\\Good", "notHex", dword));
    EXPECT_FALSE(registry.ReadString(kHklm, "Software\\Good", "badescape", value));
    EXPECT_FALSE(registry.KeyExists(kHklm, "Software\\Bad"));
    EXPECT_FALSE(registry.KeyExists(kHklm, "Software\\Unclosed"));
    EXPECT_FALSE(registry.ReadString(kHkcu, "Software\\Last", "s", value)) << "a value above the size limit";
    // The line after the oversized value is still read, so one refused value does not end the
    // parsing.
    EXPECT_TRUE(registry.ReadString(kHkcu, "Software\\Last", "t", value));
    EXPECT_EQ(value, "fine");
    // An exact count: a further line in the text that the parser reports has to raise it.
    EXPECT_EQ(problems.size(), 10u);
    EXPECT_EQ(problems.front(), "line 1: value outside a section");
}

TEST_F(FileRegistryTest, OversizedFileIsNotRead) {
    // The filler alone is as long as the limit, so the header line takes the file over it. That
    // line is well formed, so a registry that read just the start would find the key.
    WriteFile(path, "[HKLM\\Software\\Big]\n; " + std::string(FileRegistry::kMaxFileSize, 'x') + "\n");
    FileRegistry registry(path);
    EXPECT_FALSE(registry.KeyExists(kHklm, "Software\\Big"));
}

TEST_F(FileRegistryTest, FailedWriteKeepsTheOldFileAndTheOldValues) {
    {
        FileRegistry registry(path);
        ASSERT_TRUE(registry.CreateKey(kHkcu, "Software\\Game"));
        ASSERT_TRUE(registry.WriteDword(kHkcu, "Software\\Game", "level", 3));
    }
    const std::string before = ReadFile(path);
    // A new object that has not loaded anything yet: its first access is the write that fails
    // below.
    FileRegistry registry(path);
    {
        // A disk that fills up while the new file is written.
        ScopedFileSizeLimit full(8);
        // Without the limit in force the writes would succeed. Its 8 bytes are fewer than even the
        // section header needs.
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(registry.WriteDword(kHkcu, "Software\\Game", "level", 4));
        EXPECT_FALSE(registry.CreateKey(kHkcu, "Software\\Other"));
    }
    EXPECT_EQ(ReadFile(path), before);
    uint32_t level = 0;
    EXPECT_TRUE(registry.ReadDword(kHkcu, "Software\\Game", "level", level));
    EXPECT_EQ(level, 3u) << "a refused change is not kept in memory either";
    EXPECT_FALSE(registry.KeyExists(kHkcu, "Software\\Other"));

    // A save folder whose parent is a file.
    WriteFile(folder.Path() + "plain", "x");
    // The path runs through a plain file, so neither the registry nor a folder for it can be
    // created there.
    FileRegistry nowhere(folder.Path() + "plain/registry.ini");
    EXPECT_FALSE(nowhere.CreateKey(kHkcu, "Software\\Game"));
    EXPECT_FALSE(nowhere.KeyExists(kHkcu, "Software\\Game"));
}

// A damaged registry is kept before the first change writes it anew: a copy of one that was read,
// the file itself when it could not be read. The web host settings may be in it.
TEST_F(FileRegistryTest, ADamagedFileIsKeptInTheObsoleteFolderBeforeItIsRewritten) {
    const std::string kept = folder.Path() + "obsolete/registry damaged.ini";
    // The port and garbage lines are dropped on reading, which is what makes the file count as
    // damaged. The escape \x01 ends only because 'g' is not a hex digit; a word starting with a to
    // f would be taken into it.
    const std::string damaged = "[HKLM\\Software\\Web]\nhost=string:stats.example.org\nport=dword:0xZZ\n\x01garbage\n";
    WriteFile(path, damaged);
    {
        FileRegistry registry(path);
        std::string host;
        EXPECT_TRUE(registry.ReadString(kHklm, "Software\\Web", "host", host));
        EXPECT_FALSE(std::filesystem::exists(kept)) << "reading alone keeps nothing";
        ASSERT_TRUE(registry.CreateKey(kHkcu, "Software\\Game"));
        // The copy is byte for byte the old file, bad lines included, while the rewritten registry
        // holds only what was understood.
        EXPECT_EQ(ReadFile(kept), damaged);
        EXPECT_NE(ReadFile(path).find("host=string:stats.example.org\n"), std::string::npos) << "the good lines stay";
        EXPECT_EQ(ReadFile(path).find("garbage"), std::string::npos);
        // A second change through the same object must not make a second copy.
        ASSERT_TRUE(registry.CreateKey(kHkcu, "Software\\Game\\Two"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "obsolete/registry damaged 2.ini")) << "kept once";

    // Files that cannot be read at all go aside whole, under the next free name.
    const struct {
        const char* what;
        std::function<void()> make;
        // The type expected under the kept name: a pipe has to arrive there as a pipe, which shows
        // that it was moved and not read.
        std::filesystem::file_type type;
    } unreadable[] = {
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, std::filesystem::file_type::fifo},
        {"too large",
         [&] { WriteFile(path, "[HKLM\\Software\\Big]\n; " + std::string(FileRegistry::kMaxFileSize, 'x')); },
         std::filesystem::file_type::regular},
    };
    // The copy made above holds the name without a number, so the pipe becomes "registry damaged
    // 2.ini" and the large file "registry damaged 3.ini".
    int next = 2;
    for (const auto& c : unreadable) {
        // Clears what the round before wrote; mkfifo fails on a name that is taken.
        std::filesystem::remove(path);
        c.make();
        FileRegistry registry(path);
        EXPECT_FALSE(registry.KeyExists(kHkcu, "Software\\Game")) << c.what;
        ASSERT_TRUE(registry.CreateKey(kHkcu, "Software\\Game")) << c.what;
        const std::string aside = folder.Path() + "obsolete/registry damaged " + std::to_string(next++) + ".ini";
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), c.type) << c.what;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << c.what;
        EXPECT_TRUE(FileRegistry(path).KeyExists(kHkcu, "Software\\Game")) << c.what;
    }
}

TEST_F(FileRegistryTest, ADamagedFileThatCannotBeKeptIsNotRewritten) {
    // With this name taken by a plain file, the folder for damaged registries cannot be made.
    WriteFile(folder.Path() + "obsolete", "a file where the folder would go");
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"lines dropped", [&] { WriteFile(path, "[HKLM\\Software\\Web]\nhost=string:kept\nnonsense\n"); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(path);
        c.make();
        const auto type = std::filesystem::symlink_status(path).type();
        // Only a regular file is read here, since opening the pipe would wait for a writer that
        // never comes.
        const std::string before = type == std::filesystem::file_type::regular ? ReadFile(path) : "";
        FileRegistry registry(path);
        EXPECT_FALSE(registry.CreateKey(kHkcu, "Software\\Game")) << c.what;
        EXPECT_FALSE(registry.KeyExists(kHkcu, "Software\\Game")) << c.what;
        // The pipe must still be there, not replaced by a new registry.
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << c.what;
        if (type == std::filesystem::file_type::regular) {
            EXPECT_EQ(ReadFile(path), before) << c.what;
        }
    }
}

// A link that leads nowhere still holds its name in the obsolete folder: the damaged file is kept
// under the next free name, whether it is copied or moved there, and the link stays.
TEST_F(FileRegistryTest, ALinkToNothingInTheObsoleteFolderIsPassedOver) {
    const std::string link = folder.Path() + "obsolete/registry damaged.ini";
    const std::string kept = folder.Path() + "obsolete/registry damaged 2.ini";
    const struct {
        const char* what;
        std::function<void()> make;
        std::filesystem::file_type type;
    } cases[] = {
        {"lines dropped", [&] { WriteFile(path, "[HKLM\\Software\\Web]\nnonsense\n"); },
         std::filesystem::file_type::regular},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, std::filesystem::file_type::fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file kept in the round before, which would otherwise hold the second name
        // and push this one on to the third.
        std::filesystem::remove_all(folder.Path() + "obsolete");
        std::filesystem::remove(path);
        std::filesystem::create_directory(folder.Path() + "obsolete");
        // The target does not exist, and std::filesystem::exists follows links, so it reports this
        // name as free.
        std::filesystem::create_symlink("nowhere", link);
        c.make();
        FileRegistry registry(path);
        EXPECT_TRUE(registry.CreateKey(kHkcu, "Software\\Game"));
        EXPECT_EQ(std::filesystem::symlink_status(kept).type(), c.type);
        EXPECT_EQ(std::filesystem::read_symlink(link), "nowhere");
    }
}

// The file that could not be read is taken away before the first write: nothing is left to keep,
// and the registry is written as usual.
TEST_F(FileRegistryTest, AnUnreadableFileThatHasGoneSinceIsNoReasonToRefuseWrites) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    FileRegistry registry(path);
    EXPECT_FALSE(registry.KeyExists(kHkcu, "Software\\Game"));  // read: every key in it dropped
    // The registry has already loaded and met the unreadable file, so the write has to look at the
    // path again and not go by that alone.
    std::filesystem::remove(path);
    EXPECT_TRUE(registry.CreateKey(kHkcu, "Software\\Game"));
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::regular);
}

TEST(RegistryKey, DelegatesToTheInstalledRegistry) {
    MemoryRegistry memory;
    // Installs the memory registry for this scope; key is never handed it and reaches it as the
    // installed service.
    ScopedService<Registry> installed(memory);
    RegistryKey key;
    EXPECT_FALSE(key.Open(kHklm, kEngineKey));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteDword("width", 240)) << "nothing is open";
    ASSERT_TRUE(key.Create(kHklm, kEngineKey));
    EXPECT_TRUE(key.WriteDword("width", 240));
    key.Close();
    uint32_t width = 0;
    // After Close the value is out of reach through this key, though the registry keeps it for the
    // next Open.
    EXPECT_FALSE(key.ReadDword("width", width));
    ASSERT_TRUE(key.Open(kHklm, kEngineKey));
    EXPECT_TRUE(key.ReadDword("width", width));
    EXPECT_EQ(width, 240u);
    // A line end in a key name is refused here too; in the file form it would break the section
    // header in two.
    EXPECT_FALSE(memory.CreateKey(kHklm, "Bad\nName"));
}

}  // namespace
}  // namespace sys
