#include "facies/viewoutlines.h"

#include "facies/faciesextractor.h"
#include "facies/faciesfloors.h"

#include <opencv2/imgproc.hpp>

OutlineSet ViewOutlines(CFaciesExtractor &extractor, float areaMin)
{
    if (areaMin < kFaciesAreaFloor)
        areaMin = static_cast<float>(kFaciesAreaFloor);

    OutlineSet world;
    extractor.ContoursToWorld(extractor.GetContours(), world, 0);
    OutlineSet kept;
    kept.reserve(world.size());
    for (const Outline &outline : world) {
        // Fewer than three points enclose no area; an empty outline would also
        // trip OpenCV's input check.
        if (outline.size() >= 3 && cv::contourArea(outline, false) >= areaMin)
            kept.push_back(outline);
    }
    return kept;
}
