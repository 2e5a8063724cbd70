/*
 * Gathers facts about the computer from /proc, /sys, system calls, the password database and the
 * environment, and hands them over through the Machine interface. Nothing is cached, so each call
 * asks the system anew. System text is taken as UTF-8 and turned into Windows-1252 before it goes
 * out. Where a name cannot be found, the text methods fall back to a plainer answer, while the
 * memory, disk and version queries report failure through their result.
 */
#include "engine/system/machine.h"

#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "engine/core/machine_parsing.h"
#include "engine/core/text_encoding.h"
#include "engine/system/paths.h"

namespace sys {
namespace {

// The handheld's platform id; the game only writes it into the log.
constexpr uint32_t kPlatformId = 3;

// Reads at most `limit` bytes of a small system file ("" when it cannot be read).
std::string ReadSmallFile(const char* path, size_t limit = 256 * 1024) {
    std::string text;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return text;
    char buffer[4096];
    // The size is checked before a read, not after, so the last block can overshoot: with a limit
    // of 256 the first read may bring 4096 bytes, and the resize below cuts them back.
    size_t got;
    while (text.size() < limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    if (text.size() > limit) text.resize(limit);
    return text;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
    return line;
}

class RealMachine : public Machine {
public:
    bool GetMemoryStatus(MemoryStatus& out) override { return ParseMemInfo(ReadSmallFile("/proc/meminfo"), out); }

    bool GetDiskSpace(uint64_t& freeToCaller, uint64_t& total) override {
        struct statvfs info {};
        if (statvfs(ProgramFolder().c_str(), &info) != 0) return false;
        // Block counts are in units of f_frsize; f_bsize stands in where a file system leaves that
        // at zero.
        const uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
        // f_bavail leaves out the blocks reserved for root, so this is what the player can really
        // use. Widening before the multiplication keeps large disks from overflowing: 2,000,000
        // blocks of 4096 bytes are already 8,192,000,000.
        freeToCaller = static_cast<uint64_t>(info.f_bavail) * unit;
        total = static_cast<uint64_t>(info.f_blocks) * unit;
        return true;
    }

    bool GetOemInfo(std::string& out) override {
        const std::string vendor = FirstLine(ReadSmallFile("/sys/class/dmi/id/sys_vendor", 256));
        const std::string product = FirstLine(ReadSmallFile("/sys/class/dmi/id/product_name", 256));
        std::string text = vendor;
        if (!vendor.empty() && !product.empty()) text += ' ';
        text += product;
        out = text.empty() ? std::string("PC") : Utf8ToWindows1252(text);
        return true;
    }

    bool GetPlatformType(std::string& out) override {
        out = "PocketPC";
        return true;
    }

    bool GetOsVersion(OsVersion& out) override {
        struct utsname names {};
        if (uname(&names) != 0) return false;
        ParseKernelRelease(names.release, out);
        out.platformId = kPlatformId;
        out.info = Utf8ToWindows1252(names.version);
        return true;
    }

    std::string GetProcessorName() override {
        // Many ARM kernels list no "model name"; the machine type from uname, such as "aarch64",
        // then takes its place.
        std::string name = CpuInfoValue(ReadSmallFile("/proc/cpuinfo"), "model name");
        if (name.empty()) {
            struct utsname names {};
            if (uname(&names) == 0) name = names.machine;
        }
        return Utf8ToWindows1252(name);
    }

    std::string GetUserLanguageName() override {
        // In the order POSIX gives them precedence. An empty variable counts as unset, so
        // LC_ALL="" with LANG="de_DE.UTF-8" goes on to LANG.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value != nullptr && value[0] != '\0') return LanguageNameFromLocale(value);
        }
        return "English";
    }

    std::string GetOwnerName() override {
        const struct passwd* entry = getpwuid(getuid());
        if (entry != nullptr) {
            if (entry->pw_gecos != nullptr) {
                std::string full = entry->pw_gecos;
                // The field is a comma-separated list with the full name first: "Player One,Room
                // 4" gives "Player One". Without a comma the whole text stays.
                full = full.substr(0, full.find(','));
                if (!full.empty()) return Utf8ToWindows1252(full);
            }
            if (entry->pw_name != nullptr && entry->pw_name[0] != '\0') return Utf8ToWindows1252(entry->pw_name);
        }
        const char* user = std::getenv("USER");
        return user != nullptr ? Utf8ToWindows1252(user) : std::string();
    }
};

}  // namespace

Machine& Machine::Real() {
    static RealMachine machine;
    return machine;
}

}  // namespace sys
