#pragma once

#include "tests/support/https_site.hpp"

namespace morvathen::test {

// A loopback HTTPS site serving the routes of tests/shared/transfer_site.hpp, the release
// signed by a key made at start with the minisign tool.
class TransferTestSite {
public:
    TransferTestSite();
    HttpsSite& site() { return m_site; }

private:
    HttpsSite m_site;
};

}  // namespace morvathen::test
