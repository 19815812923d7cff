// DDS texture reader: a refusal has a reason, an accepted image holds exactly the texels
// its sizes state.
#include "fuzz_support.h"
#include "platform/d3d9/dds_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzQuiet();
    DDSImage image;
    std::string strError;
    if (DDS_Decode(pData, nSize, &image, &strError)) {
        FUZZ_CHECK(image.nWidth >= 1 && image.nWidth <= DDS_MAX_DIMENSION);
        FUZZ_CHECK(image.nHeight >= 1 && image.nHeight <= DDS_MAX_DIMENSION);
        FUZZ_CHECK(image.vecTexels.size() == (size_t)image.nWidth * image.nHeight);
    } else {
        FUZZ_CHECK(!strError.empty());
    }
    FuzzInputDone();
    return 0;
}
