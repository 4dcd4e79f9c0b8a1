#include "app/platform/linux/trust_store.hpp"

#include <map>
#include <memory>
#include <mutex>

namespace morvathen::platform {

namespace {

struct StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using Store = std::unique_ptr<X509_STORE, StoreFree>;

Result<Store> read_store(const std::string& extra_bundle) {
    Store store(X509_STORE_new());
    if (!store || X509_STORE_set_default_paths(store.get()) != 1) {
        return fail_message("cannot read the system's certificates");
    }
    if (!extra_bundle.empty() && X509_STORE_load_file(store.get(), extra_bundle.c_str()) != 1) {
        return fail_message("cannot read the certificates of " + extra_bundle);
    }
    return store;
}

}  // namespace

Result<X509_STORE*> trust_store(const std::string& extra_bundle) {
    static std::mutex mutex;
    // Never destroyed: connections may still use a store while the process ends.
    static auto& stores = *new std::map<std::string, Store>;
    std::lock_guard lock(mutex);
    if (const auto found = stores.find(extra_bundle); found != stores.end()) {
        return found->second.get();
    }
    // A bundle that does not read is tried again at the next connection.
    TRY(Store store, read_store(extra_bundle));
    return stores.emplace(extra_bundle, std::move(store)).first->second.get();
}

}  // namespace morvathen::platform
