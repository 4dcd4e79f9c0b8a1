#include "app/commands/command_table.hpp"

#include <algorithm>

namespace morvathen {

namespace {

bool matches(ArgType type, const Json& value) {
    switch (type) {
        case ArgType::boolean:
            return value.is_boolean();
        case ArgType::text:
            return value.is_string();
        case ArgType::text_or_null:
            return value.is_string() || value.is_null();
        case ArgType::u32:
            return value.is_number_unsigned()
                       ? value.get<std::uint64_t>() <= 0xffffffffu
                       : value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                             value.get<std::int64_t>() <= 0xffffffff;
        case ArgType::object:
            return value.is_object();
        case ArgType::any:
            return true;
    }
    return false;
}

std::string_view type_name(ArgType type) {
    switch (type) {
        case ArgType::boolean:
            return "a boolean";
        case ArgType::text:
            return "a text";
        case ArgType::text_or_null:
            return "a text or null";
        case ArgType::u32:
            return "an unsigned 32-bit integer";
        case ArgType::object:
            return "an object";
        case ArgType::any:
            return "a JSON value";
    }
    return "a value";
}

}  // namespace

std::optional<std::string> Args::text_or_null(std::string_view name) const {
    const auto found = m_object.find(name);
    if (found == m_object.end() || found->is_null()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

void CommandTable::add(Command command) {
    m_commands.push_back(std::move(command));
}

const Command* CommandTable::find(std::string_view name) const {
    const auto found = std::ranges::find(m_commands, name, &Command::name);
    return found == m_commands.end() ? nullptr : &*found;
}

std::expected<const Command*, std::string> CommandTable::resolve(std::string_view name,
                                                                 const Json& args) const {
    const auto* command = find(name);
    if (!command) {
        return std::unexpected("unknown command `" + std::string(name) + "`");
    }
    if (command->args.empty()) {
        return command;
    }
    if (!args.is_object()) {
        return std::unexpected("command `" + command->name + "`: the arguments must be an object");
    }
    for (const auto& spec : command->args) {
        const auto found = args.find(spec.name);
        // An optional text may be left out; it reads as null.
        if (found == args.end() && spec.type == ArgType::text_or_null) {
            continue;
        }
        if (found == args.end()) {
            return std::unexpected("command `" + command->name + "`: missing argument `" +
                                   spec.name + "`");
        }
        if (!matches(spec.type, *found)) {
            return std::unexpected("command `" + command->name + "`: argument `" + spec.name +
                                   "` must be " + std::string(type_name(spec.type)) + ", found " +
                                   std::string(json_type_name(*found)));
        }
    }
    return command;
}

}  // namespace morvathen
