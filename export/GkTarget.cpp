// The judge of a path to write; see GkTarget.h.
#include "export/GkTarget.h"

#include "binding/LedgerStore.h"
#include "binding/SjisText.h"
#include "export/GkPaths.h"
#include "export/GkStaging.h"
#include "fsys/GkFileSys.h"

namespace {

// The files the ledger store keeps beside it while it is used.
const char* const kStoreCompanions[] = {"-journal", "-wal", "-shm"};

// A path's folder part, "." when it has none.
std::string FolderOf(const std::string& path, size_t nameStart)
{
    return nameStart == 0 ? std::string(".") : path.substr(0, nameStart);
}

// The store's companions, by identity where they exist, else by name within
// the store's folder.
int JudgeCompanions(const std::string& target, size_t nameStart, const std::string& store, std::string* companion)
{
    StGKFILEID targetId;
    const bool exists = GkFileIdentity(target.c_str(), &targetId);
    const std::string storeFolder = LedgerDirName(store);
    StGKFILEID storeFolderId, folderId;
    const bool inStoreFolder = !exists && GkFileIdentityUtf8(storeFolder.empty() ? "." : storeFolder, &storeFolderId) &&
                               GkFileIdentity(FolderOf(target, nameStart).c_str(), &folderId) &&
                               folderId == storeFolderId;
    // The store's name in the encoding of the target's path.
    const std::string storeName = store.substr(storeFolder.empty() ? 0 : storeFolder.size() + 1);
    std::string storeNameHere;
#ifdef _WIN32
    if (!Utf8ToSjis(storeName, &storeNameHere))
        storeNameHere.clear();
#else
    storeNameHere = storeName;
#endif
    for (const char* suffix : kStoreCompanions) {
        StGKFILEID id;
        const bool same = exists ? GkFileIdentityUtf8(store + suffix, &id) && id == targetId
                                 : inStoreFolder && !storeNameHere.empty() &&
                                       GkSameFileName(target.c_str() + nameStart, (storeNameHere + suffix).c_str());
        if (same) {
            if (companion)
                *companion = store + suffix;
            return GK_TARGET_COMPANION;
        }
    }
    return GK_TARGET_OK;
}

}  // namespace

int GkJudgeTarget(const std::string& target, const std::string& storeUtf8, std::string* companion)
{
    const size_t nameStart = GkFileNameStart(target.c_str());
    const int pathKind = GkPathKindOf(target.c_str());
    if (pathKind == GK_PATH_OTHER || GkIsDeviceName(target.c_str() + nameStart))
        return GK_TARGET_NOT_FILE;
    if (pathKind == GK_PATH_LINK)
        return GK_TARGET_LINK;
    StGKFILEID store, id;
    const bool haveStore = !storeUtf8.empty() && GkFileIdentityUtf8(storeUtf8, &store);
    if (haveStore && GkFileIdentity(target.c_str(), &id) && id == store)
        return GK_TARGET_STORE;
    if (GkIsStagingName(target.c_str() + nameStart))
        return GK_TARGET_STAGING;
    return haveStore ? JudgeCompanions(target, nameStart, storeUtf8, companion) : GK_TARGET_OK;
}
