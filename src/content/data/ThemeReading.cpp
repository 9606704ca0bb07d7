/*
 * Turns the parsed themes table into theme definitions in the catalogue, each with its decorations
 * and rewards. Mistakes are noted through the reader and do not stop the walk, so one pass gathers
 * many of them and a faulty entry is still appended. Ids are compared with the entries read before
 * them, and the default theme is looked up last, when the list is full.
 */
#include "content/data/ThemeReading.h"

#include <algorithm>
#include <array>

namespace tuko::detail {

namespace {

// The position of a name is the number stored as the reward's type, and the switch in ReadThemes
// depends on it: "WorldAgents" at index 2 leads to case 2. A change of order here needs the same
// change there.
constexpr std::array<const char*, 4> RewardTypeNames = {"ExtraDecorations", "WorldObjects", "WorldAgents",
                                                        "ParticleSystem"};

// Serves both owners of decorations: a theme's must have an id, while a reward's are read without
// one.
DecorationDefinition ReadDecoration(TomlFieldReader& reader, const toml::table& table, const std::string& owner,
                                    bool needsId)
{
    DecorationDefinition decoration;
    const std::string where = owner + " decoration";
    reader.CheckKeys(table, where, {"id", "model", "size", "weight"});
    if (needsId) {
        reader.String(table, "id", decoration.id, where, true);
    }
    reader.String(table, "model", decoration.model, where, true);
    reader.IntInRange(table, "size", decoration.size, where, true, 1, 6);
    // The sign is tested only after Float succeeded, which also proves that the key exists and its
    // node can be dereferenced for the line. A weight of 0 passes.
    if (reader.Float(table, "weight", decoration.weight, where, true) && decoration.weight < 0.0f) {
        reader.Error(LineOf(*table.get("weight")), where, "'weight' must not be negative");
    }
    return decoration;
}

}  // namespace

void ReadThemes(TomlFieldReader& reader, const toml::table& root, GameCatalogue& catalogue)
{
    reader.CheckKeys(root, "", {"default_theme", "themes"});
    reader.String(root, "default_theme", catalogue.defaultTheme, "", true);
    for (const toml::table* table : reader.Tables(root, "themes", "", true)) {
        ThemeDefinition theme;
        std::string where = "theme";
        // Until the id is known, messages can only say "theme"; after this they name it.
        if (reader.String(*table, "id", theme.id, where, true)) {
            where = "theme '" + theme.id + "'";
        }
        reader.CheckKeys(*table, where, {"id", "name", "no_decoration_weight", "decorations", "rewards"});
        reader.String(*table, "name", theme.nameId, where, true);
        reader.Float(*table, "no_decoration_weight", theme.noDecorationWeight, where, false);
        for (const toml::table* d : reader.Tables(*table, "decorations", where, true)) {
            DecorationDefinition decoration = ReadDecoration(reader, *d, where, true);
            // The lookup comes before the push, or the decoration would be found as its own
            // duplicate. An id left empty by a failed read already has its error.
            if (!decoration.id.empty() && theme.FindDecoration(decoration.id)) {
                reader.Error(LineOf(*d), where, "two decorations have the id '" + decoration.id + "'");
            }
            theme.decorations.push_back(std::move(decoration));
        }
        for (const toml::table* r : reader.Tables(*table, "rewards", where, true)) {
            RewardDefinition reward;
            std::string rewardWhere = where + " reward";
            if (reader.String(*r, "id", reward.id, rewardWhere, true)) {
                rewardWhere = where + " reward '" + reward.id + "'";
            }
            reader.CheckKeys(*r, rewardWhere, {"id", "type", "decorations", "objects", "agents", "particles"});
            std::string type;
            if (reader.String(*r, "type", type, rewardWhere, true)) {
                const auto it = std::find(RewardTypeNames.begin(), RewardTypeNames.end(), type);
                if (it == RewardTypeNames.end()) {
                    reader.Error(LineOf(*r->get("type")), rewardWhere,
                                 "unknown reward type '" + type +
                                     "'; use ExtraDecorations, WorldObjects, WorldAgents or ParticleSystem");
                } else {
                    // "ParticleSystem" is the fourth name, so it becomes 3 and takes the default
                    // branch below.
                    reward.type = static_cast<std::int32_t>(it - RewardTypeNames.begin());
                }
            }
            // The type decides which content key is required: type 1 without "objects" is reported
            // as a missing key.
            switch (reward.type) {
            case 0:
                for (const toml::table* d : reader.Tables(*r, "decorations", rewardWhere, true)) {
                    reward.decorations.push_back(ReadDecoration(reader, *d, rewardWhere, false));
                }
                break;
            case 1: reader.StringList(*r, "objects", reward.objects, rewardWhere, true); break;
            case 2: reader.StringList(*r, "agents", reward.agents, rewardWhere, true); break;
            default: reader.String(*r, "particles", reward.particles, rewardWhere, true); break;
            }
            if (!reward.id.empty() && theme.FindReward(reward.id)) {
                reader.Error(LineOf(*r), where, "two rewards have the id '" + reward.id + "'");
            }
            theme.rewards.push_back(std::move(reward));
        }
        if (!theme.id.empty() && catalogue.FindTheme(theme.id)) {
            reader.Error(LineOf(*table), where, "two themes have this id");
        }
        catalogue.themes.push_back(std::move(theme));
    }
    // Checked after the loop, so the default may name a theme that stands anywhere in the file.
    if (!catalogue.defaultTheme.empty() && !catalogue.FindTheme(catalogue.defaultTheme)) {
        reader.Error(LineOf(*root.get("default_theme")), "", "unknown default theme '" + catalogue.defaultTheme + "'");
    }
}

}  // namespace tuko::detail
