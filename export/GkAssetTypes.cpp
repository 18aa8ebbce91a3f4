// The rows of the asset-type file; see GkAssetTypes.h.
#include "export/GkAssetTypes.h"

#include <cstdio>
#include <cstring>

#include "binding/PelkBCore.h"
#include "export/GkRowColumns.h"
#include "export/GkText.h"

namespace {

// The columns of an asset-type row (G_SSC items).
enum {
    SSC_CODE = 0,
    SSC_NAME = 1,
    SSC_CLASS = 2,
    SSC_DEPRECIATION = 3,
    SSC_METHOD = 4,
    SSC_RETIREMENT = 5,
    SSC_RESIDUAL_RATIO = 6,
    SSC_LIMIT_RATIO = 7,
    SSC_KIND = 8,
    SSC_SHARE1_NUM = 9,
    SSC_SHARE1_DEN = 10,
    SSC_SHARE2_NUM = 11,
    SSC_SHARE2_DEN = 12,
    SSC_SHARE3_NUM = 13,
    SSC_SHARE3_DEN = 14,
    SSC_LIVING = 15,
};

const size_t kTypeNameWidth = 12;
const int32_t kResidualRatio = 10;         // percent, where the type gives none
const int32_t kLimitRatio = 5;             // percent of the cost the depreciation stops at
const int32_t kLimitRatioAtResidual = 10;  // the same for a type depreciated down to its residual value

void PutField(StGSSCREC& rec, int item, const char* text, size_t length)
{
    GkPutField(rec.abField, G_SSC[item], text, length);
}

void PutField(StGSSCREC& rec, int item, const char* text)
{
    PutField(rec, item, text, strlen(text));
}

void PutInt32(StGSSCREC& rec, int item, int32_t value)
{
    memcpy(rec.abField + G_SSC[item].offset, &value, sizeof value);
}

void PutSscCy(StGSSCREC& rec, int item, int64_t value)
{
    memcpy(rec.abField + G_SSC[item].offset, &value, sizeof value);
}

// The name, cut to 12 bytes at a character boundary; true when a separator
// had to be replaced.
bool PutTypeName(StGSSCREC& rec, const StSHISANKUBUNINFO& type)
{
    char name[sizeof type.szTypeName + 1];
    size_t nameLength = GkFieldLength(type.szTypeName, sizeof type.szTypeName);
    memcpy(name, type.szTypeName, nameLength);
    name[nameLength] = '\0';
    char clean[2 * sizeof type.szTypeName + 1];
    bool changed = false;
    size_t cleanLength = GkReplaceSeparators(name, nameLength, clean, &changed);
    PutField(rec, SSC_NAME, clean, GkHeadLength(clean, cleanLength, kTypeNameWidth));
    return changed;
}

// The method of a depreciable type's assets. A deferred type's assets under
// the old methods or equal installments are amortized in equal parts.
const char* MethodText(int32_t typeCode, int method)
{
    const bool deferred = typeCode == GK_TYPE_DEFERRED;
    switch (method) {
    case DEPR_OLD_DECLINING:
    case DEPR_EQUAL_INSTALLMENTS:
        return deferred ? "均等償却" : "定率法";
    case DEPR_OLD_STRAIGHT:
        return deferred ? "均等償却" : "定額法";
    case DEPR_LUMP_SUM:
        return "一括決算";
    default:
        return "定率法";
    }
}

// Deferred and non-depreciable types keep no residual value and have no
// depreciable limit.
int32_t ResidualRatio(const StSHISANKUBUNINFO& type)
{
    if (type.lTypeCode == GK_TYPE_DEFERRED || type.lTypeCode == GK_TYPE_NON_DEPRECIABLE)
        return 0;
    return type.lResidualRatio != 0 ? type.lResidualRatio : kResidualRatio;
}

int32_t LimitRatio(int32_t typeCode)
{
    if (typeCode == GK_TYPE_LIMIT_IS_RESIDUAL)
        return kLimitRatioAtResidual;
    if (typeCode == GK_TYPE_DEFERRED || typeCode == GK_TYPE_NON_DEPRECIABLE)
        return 0;
    return kLimitRatio;
}

}  // namespace

bool GkConvertAssetType(const StSHISANKUBUNINFO& type, StGSSCREC& rec)
{
    const int32_t c = type.lTypeCode;
    const bool depreciable = c != GK_TYPE_NON_DEPRECIABLE;
    char code[64];
    int length = snprintf(code, sizeof code, "%02d", static_cast<int>(c));
    PutField(rec, SSC_CODE, code, static_cast<size_t>(length));
    const bool nameChanged = PutTypeName(rec, type);
    PutField(rec, SSC_CLASS, c == GK_TYPE_DEFERRED ? "繰延資産" : "有形固定資産");
    PutField(rec, SSC_DEPRECIATION, depreciable ? "償却資産" : "非償却資産");
    if (depreciable) {
        PutField(rec, SSC_METHOD, MethodText(c, type.nMethodCode));
        PutField(rec, SSC_RETIREMENT, "除却日まで償却");
    }
    PutInt32(rec, SSC_RESIDUAL_RATIO, ResidualRatio(type));
    PutInt32(rec, SSC_LIMIT_RATIO, LimitRatio(c));
    const char* kind = GkAssetKind(c);
    PutField(rec, SSC_KIND, kind ? kind : "");
    // The expenses go to the second of the three shares whole; a
    // non-depreciable type has none.
    const int64_t whole = depreciable ? GK_HUNDRED_PERCENT : 0;
    PutSscCy(rec, SSC_SHARE1_NUM, 0);
    PutSscCy(rec, SSC_SHARE1_DEN, whole);
    PutSscCy(rec, SSC_SHARE2_NUM, whole);
    PutSscCy(rec, SSC_SHARE2_DEN, whole);
    PutSscCy(rec, SSC_SHARE3_NUM, 0);
    PutSscCy(rec, SSC_SHARE3_DEN, whole);
    PutField(rec, SSC_LIVING, "該当しない");
    return nameChanged;
}
