/*
 * Holds the three site addresses in one static and resolves them at each read: Set stores them
 * without trailing slashes, and an empty one falls back to the client's API address.
 */
#include "platform/BackendSettings.h"

#include "platform/BackendClient.h"

namespace bm {

namespace {
struct Sites {
    std::string sheet, pages, social;
};
Sites& Current() {
    static Sites sites;
    return sites;
}
// Looked up at each read, not copied in Set, so a later SetAddress on the client also moves the
// sites left empty.
std::string OrApi(const std::string& address) { return address.empty() ? BackendClient::Main().Address() : address; }
std::string Trimmed(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}
} // namespace

void BackendSites::Set(std::string sheet, std::string pages, std::string social) {
    Current() = {Trimmed(std::move(sheet)), Trimmed(std::move(pages)), Trimmed(std::move(social))};
}

std::string BackendSites::Sheet() { return OrApi(Current().sheet); }
std::string BackendSites::Pages() { return OrApi(Current().pages); }
std::string BackendSites::Social() { return OrApi(Current().social); }

void RegisterBackendTypes() { TypeRegistry::Get().Add<BackendSettings>("Platform.BackendSettings"); }

} // namespace bm
