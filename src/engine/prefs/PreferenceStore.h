#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/SaveFileSystem.h"
#include "engine/prefs/SaveWriter.h"

namespace tuko::engine {

// The player's persistent key-value store: integers, floats and texts by key.
//
// On disk it is one text file with a format line, one entry per line and a closing line with
// the entry count and a checksum, so a torn or damaged file is recognised instead of being
// half-read. Saving writes a temporary file, syncs it, renames it over the old one and syncs the
// folder: after a crash the file is either the previous save or the new one, whole. A file that
// cannot be read is moved aside (prefs.corrupt-<time>) and the store starts empty; the player's
// only copy is never overwritten. When it cannot be moved, or the path is no regular file at all
// (a folder, a pipe), the store says so once and keeps its values in memory only. A save the disk
// refuses (full, read-only, an I/O error) leaves the last good file as it was; the store logs
// the failure once, not at every retry, and keeps trying at the next save.
//
// The game writes in the background: Save makes the text and hands it to a writer thread, which
// keeps only the newest; failures come back and are logged on the caller's thread at the next
// Save or Flush. Where there are no threads the writing is inline, as it is for tools and tests.
class PreferenceStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    enum class Writing { Inline, Background };

    // A store that lives only in memory; Save keeps nothing.
    PreferenceStore() = default;
    // A store backed by `file`, loaded at once; saves go through `files`.
    explicit PreferenceStore(std::filesystem::path file, SaveFileSystem& files = SaveFileSystem::Posix(),
                             Writing writing = Writing::Inline);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    // Waits for a save still being written.
    ~PreferenceStore();

    // $TUKO_DATA_DIR if set, else $XDG_DATA_HOME/tuko, else ~/.local/share/tuko.
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path DefaultFile() { return DefaultFolder() / "prefs"; }

    bool IsInMemory() const { return _file.empty(); }
    const std::filesystem::path& File() const { return _file; }
    // Where a damaged file was moved at load, if it was.
    const std::optional<std::filesystem::path>& MovedAside() const { return _movedAside; }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    bool TryGetInt(std::string_view key, std::int32_t& out) const;
    bool TryGetFloat(std::string_view key, float& out) const;
    bool TryGetString(std::string_view key, std::string& out) const;

    void SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
    void SetFloat(std::string_view key, float value) { Set(key, value); }
    void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

    bool HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }
    void DeleteKey(std::string_view key);
    // Empties the store and saves the empty state.
    void DeleteAll();
    std::size_t Count() const { return _values.size(); }

    // Writes the file if anything changed since the last save. False when the disk refused: the
    // values stay in memory, the next save tries again, and the log hears of each distinct
    // failure once. Always false, and quiet, when the load found the path unusable.
    // Writing in the background, it returns at once; false then means the disk refused the last
    // write that has finished.
    bool Save();
    // Saves and waits until the write has landed or failed: true when the values are on disk.
    bool Flush();

    // The file's text for a set of values, and its reading; exposed for tools and tests.
    static std::string Serialize(const std::map<std::string, Value, std::less<>>& values);
    // The body (format line and entry lines, each ending in a newline) with its closing line.
    static std::string Seal(std::string_view body);
    // Empty result with an error text when the text is not a whole, intact store.
    static std::optional<std::map<std::string, Value, std::less<>>> Parse(std::string_view text, std::string& error);

private:
    void Set(std::string_view key, Value value);
    void Load();
    void MoveAside(const std::string& reason);
    bool SaveFailed(std::string message);
    // Logs the outcome of one write; false for a failure.
    bool Report(const std::optional<std::string>& failure);
    // Reports the writer's finished writes and marks the store unsaved if the newest failed.
    void CollectWrites();

    std::filesystem::path _file;
    SaveFileSystem* _files = &SaveFileSystem::Posix();
    std::map<std::string, Value, std::less<>> _values;
    std::optional<std::filesystem::path> _movedAside;
    bool _dirty = false;
    // Set when a damaged file could not be moved aside: saving would destroy it.
    bool _writeBlocked = false;
    // The failure the last save logged, so that a retry failing the same way stays quiet.
    std::optional<std::string> _saveFailure;
    std::unique_ptr<SaveWriter> _writer;  // declared last, so it is joined first
};

}  // namespace tuko::engine
