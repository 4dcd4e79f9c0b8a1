#include "core/basics/error.hpp"

namespace morvathen {

namespace {

class FileInUseCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "file in use"; }
    std::string message(int) const override { return "the file is being used by another process"; }
};

std::string link_message(const ErrorLink& link) {
    if (link.kind == ErrorLink::Kind::system && link.message.empty()) {
        return link.code.message();
    }
    return link.message;
}

// The page's error text: the code, a bar and the detail.
std::string page_text(ErrorCode code, std::string_view detail = {}) {
    return std::string(code.name()) + "|" + std::string(detail);
}
std::string page_text(const ErrorLink& coded) {
    return coded.message + "|" + coded.detail;
}

}  // namespace

const std::error_category& file_in_use_category() {
    static const FileInUseCategory category;
    return category;
}

Error Error::message(std::string text) {
    Error error;
    error.m_chain.push_back({ErrorLink::Kind::message, std::move(text), {}, {}, false});
    return error;
}

Error Error::coded(ErrorCode code, std::string detail) {
    Error error;
    error.m_chain.push_back(
        {ErrorLink::Kind::coded, std::string(code.name()), std::move(detail), {}, false});
    return error;
}

Error Error::direct(ErrorCode code, std::string detail) {
    Error error = coded(code, std::move(detail));
    error.m_chain.front().direct = true;
    return error;
}

Error Error::system(std::error_code code, std::string text) {
    Error error;
    // The system's own wording comes last so that the chain reads "cannot open x: Permission
    // denied".
    if (!text.empty()) {
        error.m_chain.push_back({ErrorLink::Kind::message, std::move(text), {}, {}, false});
    }
    error.m_chain.push_back({ErrorLink::Kind::system, {}, {}, code, false});
    return error;
}

Error Error::context(std::string text) && {
    m_chain.insert(m_chain.begin(), {ErrorLink::Kind::message, std::move(text), {}, {}, false});
    return std::move(*this);
}

Error Error::coded_context(ErrorCode code, std::string detail) && {
    m_chain.insert(
        m_chain.begin(),
        {ErrorLink::Kind::coded, std::string(code.name()), std::move(detail), {}, false});
    return std::move(*this);
}

const ErrorLink* Error::first_coded() const {
    for (const auto& link : m_chain) {
        if (link.kind == ErrorLink::Kind::coded) {
            return &link;
        }
    }
    return nullptr;
}

bool Error::is_locked() const {
    for (const auto& link : m_chain) {
        if (link.kind != ErrorLink::Kind::system) {
            continue;
        }
        // A read-only filesystem refuses a write the way a read-only folder does.
        if (link.code == std::errc::permission_denied ||
            link.code == std::errc::read_only_file_system ||
            link.code.category() == file_in_use_category()) {
            return true;
        }
    }
    return false;
}

std::string Error::outermost_text() const {
    return link_message(outermost());
}

std::string Error::chain_text() const {
    std::string text;
    for (const auto& link : m_chain) {
        if (!text.empty()) {
            text += ": ";
        }
        text += link_message(link);
    }
    return text;
}

std::string Error::full_text() const {
    if (const auto* coded = first_coded()) {
        return page_text(*coded);
    }
    if (is_locked()) {
        return page_text("locked");
    }
    return page_text("other", chain_text());
}

std::string Error::short_text() const {
    if (outermost().kind == ErrorLink::Kind::coded && outermost().direct) {
        return page_text(outermost());
    }
    return page_text("other", outermost_text());
}

}  // namespace morvathen
