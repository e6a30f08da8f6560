#ifndef PENDROVA_PLATFORM_GEOMETRY_POINTXYZ_H
#define PENDROVA_PLATFORM_GEOMETRY_POINTXYZ_H

// A point of the geometry library: map x and y, and a z the engine leaves at 0.
class CPointXYZ
{
public:
    CPointXYZ() = default;
    CPointXYZ(double x, double y, double z) : x(x), y(y), z(z) {}
    CPointXYZ(const CPointXYZ &) = default;
    CPointXYZ &operator=(const CPointXYZ &) = default;
    virtual ~CPointXYZ() = default;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

#endif
