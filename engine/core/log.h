#pragma once

// The program's plain-text log. Every write opens the file, appends and closes it again, so what
// was logged survives a crash and no handle stays open between writes. Logging never reports its
// own failures: a missing folder or a full disk only loses the text. Each write tells whether its
// text reached the file, so that a message that would send the player to the log for a reason can
// give the reason itself when the log could not take it.

// Lets the compiler check the arguments of our printf-style functions against their format.
#define GLIMMER_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

class LogFile {
public:
    // Longest formatted text of one Printf or Log call; longer texts are cut.
    static constexpr int kMaxMessageLength = 2047;
    static constexpr int kPathCapacity = 260;  // bytes, the terminator included

    // Constant-initialised, so a LogFile at namespace scope is usable (and off) before any
    // constructor of the program has run.
    constexpr LogFile() : path{} {}
    explicit LogFile(const char* newPath) : path{} { SetPath(newPath); }

    // Sets the file to append to; null or "" turns the log off. A path that does not fit is
    // refused and turns the log off: cutting it short would write into some other file.
    bool SetPath(const char* newPath);
    const char* GetPath() const { return path; }
    bool IsOn() const { return path[0] != '\0'; }

    // Appends text as it stands; nothing when the log is off or text is null. True when the text
    // is in the file.
    bool Write(const char* text) const;
    // Formats at most kMaxMessageLength characters and appends them; nothing when the log is off
    // or format is null. True when the text is in the file.
    bool Printf(const char* format, ...) const GLIMMER_PRINTF_FORMAT(2, 3);

private:
    char path[kPathCapacity];
};

// The program's log, "log.txt" in the save folder once start-up has set its path.
extern LogFile logFile;

// Formats at most LogFile::kMaxMessageLength characters and appends them to logFile; true when the
// text is in the file (false also while the log is off).
bool Log(const char* format, ...) GLIMMER_PRINTF_FORMAT(1, 2);
