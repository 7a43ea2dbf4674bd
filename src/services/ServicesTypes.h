#pragma once
// The service modules' registrations: settings assets, records and module
// classes, by their stored names ("Brindle.Services.<Class>").
namespace bm {

void RegisterServicesTypes();

} // namespace bm
