/*
 * Keeps typed values in a map and mirrors them to one checksummed text file. The constructor loads
 * through ReadAll and Parse into _values; a file refused there is moved aside or blocks later
 * writes through _writeBlocked. Changes touch the map and raise _dirty, and Save turns the map
 * into text that it writes inline or posts to _writer. Results of posted writes return through
 * CollectWrites, which can raise _dirty again. The map and flags have no lock, so one store must
 * not be used from several threads at once.
 */
#include "engine/prefs/PreferenceStore.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"

namespace tuko::engine {

namespace {

constexpr std::string_view kHeader = "TUKO-PREFS 1";

// CRC-32 in its common reflected form, as zlib computes it, with one table lookup per byte. Empty
// input gives 0, since the start value and the final XOR cancel out. A change to the constants
// would make existing files fail the check in Parse.
std::uint32_t Crc32(std::string_view data)
{
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc = table[(crc ^ c) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Keys and texts may hold anything; spaces, backslashes and control bytes are escaped so that
// each entry stays on one line with three space-separated fields.
std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: as signed char, UTF-8 bytes from 0x80 up would be negative, fall
    // below 0x20 and be escaped. As it is they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == ' ') {
            out += "\\s";
        } else if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            // A newline (0x0A) becomes \x0a, with the leading zero kept because Unescape expects
            // exactly two digits.
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Undoes Escape and refuses a lone trailing backslash, an unknown letter after one, or \x without
// two hex digits. On false, out holds the part decoded so far, so the caller must drop it.
bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            return false;
        }
        if (text[i] == '\\') {
            out += '\\';
        } else if (text[i] == 's') {
            out += ' ';
        } else if (text[i] == 'x' && i + 2 < text.size()) {
            unsigned value = 0;
            // from_chars stops at the first character that is no hex digit, so \x4g leaves p one
            // short of the end and is refused.
            const auto [p, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (ec != std::errc() || p != text.data() + i + 3) {
                return false;
            }
            out += static_cast<char>(value);
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// to_chars without a format gives the shortest text that reads back as the same float, so 0.1f is
// stored as 0.1. It ignores the locale, so the decimal separator stays a point.
std::string FloatText(float value)
{
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// Empty fields are kept: an "s" line that ends in a space after its key still gives three parts,
// the last one empty, and that is how an empty text survives a reload. The parts point into the
// caller's text and must not outlive it.
std::vector<std::string_view> SplitSpaces(std::string_view line)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        parts.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) {
            return parts;
        }
        start = space + 1;
    }
}

// The whole text must be the number: 12x stops early and is refused, as are an empty text, a
// leading plus and a value beyond 64 bits.
bool ParseInt(std::string_view text, std::int64_t& out)
{
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

// Call this before anything else that may set errno.
std::string ErrnoText() { return std::strerror(errno); }

// Appends until read returns 0, the end of the file. On false, errno still holds the cause and out
// may hold part of the text.
bool ReadAll(int fd, std::string& out)
{
    std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0) {
            return true;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        out.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace

// A variable that is set but empty counts as unset. TUKO_DATA_DIR is taken as the folder itself,
// while the other two get a subfolder. With none of them the result is relative to the working
// directory.
std::filesystem::path PreferenceStore::DefaultFolder()
{
    if (const char* dir = std::getenv("TUKO_DATA_DIR"); dir && *dir) {
        return std::filesystem::path(dir);
    }
    // The per-user data folder the platform layer would pick for an app named "tuko".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "tuko";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "tuko";
    }
    return std::filesystem::path(".") / "tuko";
}

// The store keeps only a pointer to files, so that object must outlive it. Load runs first because
// it decides _writeBlocked, and a blocked store gets no writer thread.
PreferenceStore::PreferenceStore(std::filesystem::path file, SaveFileSystem& files, Writing writing)
    : _file(std::move(file)), _files(&files)
{
    Load();
    if (writing == Writing::Background && !_writeBlocked && ThreadPool::ThreadsAvailable()) {
        _writer = std::make_unique<SaveWriter>(*_files, _file);
    }
}

// Only saves already posted are waited for; a value set after the last Save is not written here.
PreferenceStore::~PreferenceStore()
{
    // A save handed to the writer still lands, and a failure of it is still told.
    if (_writer) {
        _writer->WaitIdle();
        CollectWrites();
    }
}

// The map iterates in key order, so equal contents give equal text. The text "A B" under the key
// "name" becomes the line: s name A\sB
std::string PreferenceStore::Serialize(const std::map<std::string, Value, std::less<>>& values)
{
    std::string body;
    body += kHeader;
    body += '\n';
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            body += "i " + Escape(key) + " " + std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            body += "f " + Escape(key) + " " + FloatText(*f);
        } else {
            body += "s " + Escape(key) + " " + Escape(std::get<std::string>(value));
        }
        body += '\n';
    }
    return Seal(body);
}

std::string PreferenceStore::Seal(std::string_view body)
{
    // The format line is no entry: with it and two entries the body has three newlines, and the
    // closing line says "end 2". The checksum covers the body including its last newline, so Parse
    // has to cut at the same place.
    const auto lines = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n'));
    char tail[64];
    std::snprintf(tail, sizeof tail, "end %zu %08x\n", lines > 0 ? lines - 1 : 0, Crc32(body));
    return std::string(body) + tail;
}

std::optional<std::map<std::string, PreferenceStore::Value, std::less<>>> PreferenceStore::Parse(std::string_view text,
                                                                                                std::string& error)
{
    // The search starts before the final newline and so finds the one that ends the body. For the
    // 6 bytes "A", newline, "end", newline it gives index 1: body is the first two bytes, tail the
    // three letters without their newline.
    const std::size_t tailStart = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string_view::npos;
    if (text.empty() || text.back() != '\n' || tailStart == std::string_view::npos) {
        error = "the file is incomplete";
        return std::nullopt;
    }
    const std::string_view body = text.substr(0, tailStart + 1);
    const std::string_view tail = text.substr(tailStart + 1, text.size() - tailStart - 2);
    const auto tailParts = SplitSpaces(tail);
    std::int64_t count = 0;
    std::uint32_t crc = 0;
    if (tailParts.size() != 3 || tailParts[0] != "end" || !ParseInt(tailParts[1], count) || tailParts[2].size() != 8 ||
        std::from_chars(tailParts[2].data(), tailParts[2].data() + 8, crc, 16).ptr != tailParts[2].data() + 8) {
        error = "the file is incomplete";
        return std::nullopt;
    }
    if (Crc32(body) != crc) {
        error = "its checksum does not match";
        return std::nullopt;
    }
    std::map<std::string, Value, std::less<>> values;
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < body.size()) {
        // The body ends in a newline, so this find succeeds for every line.
        const std::size_t lineEnd = body.find('\n', lineStart);
        const std::string_view line = body.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            // Tested after the checksum, so an intact file with another format line gets this
            // error and not the checksum one.
            if (line != kHeader) {
                error = "it is not a preference file of a known version";
                return std::nullopt;
            }
            continue;
        }
        const auto parts = SplitSpaces(line);
        std::string key;
        if (parts.size() != 3 || parts[0].size() != 1 || !Unescape(parts[1], key)) {
            error = "line " + std::to_string(lineNumber) + " is malformed";
            return std::nullopt;
        }
        const std::string_view raw = parts[2];
        if (parts[0] == "i") {
            std::int64_t v = 0;
            // Parsed as 64 bits so that 2147483648 is read and then refused by the range test; the
            // cast below would otherwise change its value.
            if (!ParseInt(raw, v) || v < INT32_MIN || v > INT32_MAX) {
                error = "line " + std::to_string(lineNumber) + " has a bad integer";
                return std::nullopt;
            }
            values[key] = static_cast<std::int32_t>(v);
        } else if (parts[0] == "f") {
            float v = 0.0f;
            const auto [p, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            if (ec != std::errc() || p != raw.data() + raw.size() || raw.empty()) {
                error = "line " + std::to_string(lineNumber) + " has a bad number";
                return std::nullopt;
            }
            values[key] = v;
        } else if (parts[0] == "s") {
            std::string v;
            if (!Unescape(raw, v)) {
                error = "line " + std::to_string(lineNumber) + " has a bad text";
                return std::nullopt;
            }
            values[key] = std::move(v);
        } else {
            error = "line " + std::to_string(lineNumber) + " has an unknown type";
            return std::nullopt;
        }
    }
    // A repeated key overwrites its earlier entry, so two lines for one key under "end 2" leave
    // one value and are refused here.
    if (static_cast<std::int64_t>(values.size()) != count) {
        error = "its entry count does not match";
        return std::nullopt;
    }
    return values;
}

void PreferenceStore::Load()
{
    // Non-blocking, so that a named pipe at the path cannot hold the start; the type check on
    // the opened file (not on the path, which may change under us) then refuses it.
    const int fd = ::open(_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // These two errors mean there is no file to preserve, so the store starts empty without a
        // log line.
        if (errno != ENOENT && errno != ENOTDIR) {
            MoveAside("it cannot be read: " + ErrnoText());
        }
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        _writeBlocked = true;
        log::Error("Preferences file " + _file.string() +
                   " is not a regular file; starting with defaults and saving nothing over it");
        return;
    }
    std::string text;
    const bool read = ReadAll(fd, text);
    // Taken before close, which may set errno itself.
    const std::string readError = read ? std::string() : ErrnoText();
    ::close(fd);
    if (!read) {
        MoveAside("it cannot be read: " + readError);
        return;
    }
    std::string error;
    auto values = Parse(text, error);
    if (!values) {
        MoveAside(error);
        return;
    }
    // Assigned only after a complete parse; the earlier returns leave the map empty.
    _values = std::move(*values);
}

// Renames the file to a name carrying the time in seconds, with -1, -2 and so on added while the
// name is taken. Success frees the path for the next save; failure sets _writeBlocked, which keeps
// saves off the file.
void PreferenceStore::MoveAside(const std::string& reason)
{
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::filesystem::path aside;
    std::error_code ec;
    for (int attempt = 0; attempt < 100; ++attempt) {
        aside = _file;
        aside += ".corrupt-" + std::to_string(seconds) + (attempt ? "-" + std::to_string(attempt) : "");
        if (!std::filesystem::exists(aside, ec)) {
            break;
        }
    }
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        _writeBlocked = true;
        log::Error("Preferences file " + _file.string() + " is damaged (" + reason +
                   ") and could not be moved aside (" + ec.message() +
                   "); starting with defaults and leaving the file untouched");
        return;
    }
    _movedAside = aside;
    log::Warning("Preferences file " + _file.string() + " is damaged (" + reason + "); moved it to " +
                 aside.string() + " and started with defaults");
}

// Raises _dirty only for a real change, so repeating a value costs no write. Variants holding
// different types compare unequal, so the float 1.0 set over the integer 1 replaces both value and
// type.
void PreferenceStore::Set(std::string_view key, Value value)
{
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    _dirty = true;
}

void PreferenceStore::DeleteKey(std::string_view key)
{
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void PreferenceStore::DeleteAll()
{
    _values.clear();
    // Raised even if the map was already empty, so that Save does not skip the write.
    _dirty = true;
    Save();
}

bool PreferenceStore::Save()
{
    if (IsInMemory()) {
        _dirty = false;
        return true;
    }
    // Must come before the test of _dirty: a posted write that has failed since raises the flag
    // again, and skipping this would leave its changes unsaved until the next Set.
    CollectWrites();
    if (!_dirty) {
        return true;
    }
    if (_writeBlocked) {
        return false;  // the load said why, once
    }
    std::string text = Serialize(_values);
    if (_writer) {
        _writer->Post(std::move(text));
        // Cleared before the result is known; CollectWrites raises it again if the write fails.
        // The value returned reflects the finished writes collected so far, not the text just
        // posted.
        _dirty = false;
        return !_saveFailure;
    }
    // On failure _dirty stays set, so the next Save retries.
    if (!Report(WriteWhole(*_files, _file, text))) {
        return false;
    }
    _dirty = false;
    return true;
}

bool PreferenceStore::Flush()
{
    const bool saved = Save();
    if (!_writer) {
        return saved;
    }
    // The posted write may end after Save has returned, so its outcome has to be awaited and
    // collected here before the flags can answer for it.
    _writer->WaitIdle();
    CollectWrites();
    return !_dirty && !_saveFailure;
}

// A failure followed by a success reports both and leaves _dirty alone; a success followed by a
// failure raises it.
void PreferenceStore::CollectWrites()
{
    if (!_writer) {
        return;
    }
    const std::vector<SaveWriter::Outcome> outcomes = _writer->TakeOutcomes();
    for (const SaveWriter::Outcome& outcome : outcomes) {
        Report(outcome);
    }
    // Only the newest write decides: a later one that landed holds every earlier change.
    if (!outcomes.empty() && outcomes.back()) {
        _dirty = true;
    }
}

bool PreferenceStore::Report(const std::optional<std::string>& failure)
{
    if (failure) {
        return SaveFailed(*failure);
    }
    // Forgetting the old message lets the same failure be logged again if it returns after a good
    // save.
    if (_saveFailure) {
        _saveFailure.reset();
        log::Info("Preferences saved again");
    }
    return true;
}

bool PreferenceStore::SaveFailed(std::string message)
{
    // An empty _saveFailure differs from any message, so a first failure is logged.
    if (_saveFailure != message) {
        log::Error(message);
        _saveFailure = std::move(message);
    }
    return false;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const
{
    std::int32_t v = 0;
    return TryGetInt(key, v) ? v : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const
{
    float v = 0.0f;
    return TryGetFloat(key, v) ? v : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const
{
    std::string v;
    return TryGetString(key, v) ? v : std::string(fallback);
}

// A key stored with another type reads as absent for this type, as with the platform stores.
bool PreferenceStore::TryGetInt(std::string_view key, std::int32_t& out) const
{
    // Reset before the lookup, so a miss leaves 0 and not the caller's old value; only the return
    // value tells a miss from a stored 0.
    out = 0;
    const auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::int32_t>(it->second)) {
        return false;
    }
    out = std::get<std::int32_t>(it->second);
    return true;
}

// There is no conversion between number types: an integer under this key counts as a miss.
bool PreferenceStore::TryGetFloat(std::string_view key, float& out) const
{
    out = 0.0f;
    const auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<float>(it->second)) {
        return false;
    }
    out = std::get<float>(it->second);
    return true;
}

bool PreferenceStore::TryGetString(std::string_view key, std::string& out) const
{
    out.clear();
    const auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) {
        return false;
    }
    out = std::get<std::string>(it->second);
    return true;
}

}  // namespace tuko::engine
