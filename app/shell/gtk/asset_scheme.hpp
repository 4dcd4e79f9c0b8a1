#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace morvathen::shell {

// Serves the embedded page under `morvathen://app/`, every answer with its MIME type and the
// given content security policy.
void register_asset_scheme(WebKitWebContext* context, std::string content_policy);

}  // namespace morvathen::shell
