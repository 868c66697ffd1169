/*
 * Converts the awaitable-action files one after another into a shared working map, then files its
 * rows in loadedData.
 */
#include "rules/data/ProviderEventAwaitableActionData.h"

#include "rules/data/CSVConverter.h"

namespace Tarnwick {

Runtime::Task<> ProviderEventAwaitableActionData::LoadAsync() {
    return TableLoading::ReadSharedMap<EventAwaitableActionData>(fileNames, &CSVConverter::ToEventAwaitableActionData, loadedData);
}

}  // namespace Tarnwick
