#include "app/app.hpp"
#include "app/commands/registry.hpp"
#include "app/site/document_fetch.hpp"

namespace morvathen {

namespace {

constexpr std::string_view k_news_folder = "/patches/launcher/";

// The site's documents are the page's business: they are answered exactly as they came.
Result<Json> fetch_news_document(App& app, const std::string& file) {
    const SiteConfig& site = app.site();
    TRY(auto document, site::fetch_document(site, site.base + std::string(k_news_folder) + file));
    return without_duplicate_marks(std::move(document));
}

Result<Json> news(App& app, const Args&) {
    return fetch_news_document(app, "news.json");
}

Result<Json> news_page(App& app, const Args& args) {
    const std::string kind = args.text("kind");
    if (kind != "announcements" && kind != "changelog") {
        return fail_message("");
    }
    return fetch_news_document(app, kind + "-" + std::to_string(args.u32("page")) + ".json");
}

}  // namespace

void add_news_commands(CommandTable& table) {
    table.add({"news", {}, Runs::task, ErrorForm::short_form, news});
    table.add({"news_page",
               {{"kind", ArgType::text}, {"page", ArgType::u32}},
               Runs::task,
               ErrorForm::short_form,
               news_page});
}

}  // namespace morvathen
