#include "core/duskglass/settings_merge.hpp"

#include <algorithm>
#include <set>
#include <vector>

#include "core/basics/text.hpp"
#include "core/duskglass/settings_text.hpp"

namespace morvathen::duskglass {

namespace {

class Merge {
public:
    Merge(const std::optional<std::string>& previous, std::string_view current,
          std::string_view new_text)
        : m_pristine(parse_settings(previous.value_or(std::string()))),
          m_current(parse_settings(current)),
          m_new(parse_settings(new_text)) {}

    std::string run(std::string_view new_text) {
        std::string section;
        m_met.insert(section);
        for (const auto line : lines(new_text)) {
            const SettingsLine classified = classify_line(line);
            if (classified.kind == SettingsLine::Kind::header) {
                flush(section);
                section = std::string(classified.name);
                m_met.insert(section);
                m_out.emplace_back(line);
            } else if (classified.kind == SettingsLine::Kind::key) {
                key_line(section, classified.key, line);
            } else {
                m_out.emplace_back(line);
            }
        }
        flush(section);
        restore_removed_sections();
        return join_lines(m_out);
    }

private:
    bool changed_by_player(const SettingKey& key) const {
        const std::string* mine = m_current.find(key);
        if (mine == nullptr) {
            return false;
        }
        const std::string* shipped = m_pristine.find(key);
        return shipped == nullptr || *shipped != *mine;
    }

    void key_line(const std::string& section, std::string_view key, std::string_view line) {
        const SettingKey id{section, std::string(key)};
        if (const std::string* mine = m_current.find(id)) {
            if (changed_by_player(id)) {
                m_out.push_back(std::string(key) + "=" + *mine);
            } else {
                m_out.emplace_back(line);
            }
            return;
        }
        if (m_pristine.find(id) == nullptr) {
            m_out.emplace_back(line);
        }
    }

    // The player's own keys that the new text lacks go at the end of their section.
    void flush(const std::string& section) {
        for (const auto& id : m_current.order) {
            if (id.first == section && m_new.find(id) == nullptr && changed_by_player(id) &&
                m_flushed.insert(id).second) {
                m_out.push_back(id.second + "=" + *m_current.find(id));
            }
        }
    }

    // Keys of sections the new text no longer has come back under re-created headers, grouped
    // by section so that a section the player's file names twice still gets one header.
    void restore_removed_sections() {
        std::vector<std::string> sections;
        for (const auto& id : m_current.order) {
            if (!m_met.contains(id.first) && changed_by_player(id) &&
                std::find(sections.begin(), sections.end(), id.first) == sections.end()) {
                sections.push_back(id.first);
            }
        }
        for (const auto& section : sections) {
            m_out.push_back("[" + section + "]");
            for (const auto& id : m_current.order) {
                if (id.first == section && changed_by_player(id)) {
                    m_out.push_back(id.second + "=" + *m_current.find(id));
                }
            }
        }
    }

    ParsedSettings m_pristine;
    ParsedSettings m_current;
    ParsedSettings m_new;
    std::set<std::string> m_met;
    std::set<SettingKey> m_flushed;
    std::vector<std::string> m_out;
};

}  // namespace

std::string merge_settings(const std::optional<std::string>& previous_pristine,
                           std::string_view current, std::string_view new_text) {
    return Merge(previous_pristine, current, new_text).run(new_text);
}

}  // namespace morvathen::duskglass
