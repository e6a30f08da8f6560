// Writes the sample grid that the sample host shows: a surface of a few hills and
// basins on a gentle slope, with a blank corner, as a Kzw grid file.
//   pendrova_samplegrid OUT.kzw
// Only +, -, * and / go into the values, so the file comes out the same, byte for
// byte, on every machine.
#include "grid/surfacegrid.h"

#include <cstdio>
#include <vector>

namespace {

struct Bump {
    double col, row;  // centre, in nodes
    double radius;    // in nodes
    double height;    // metres; negative for a basin
};

const Bump kBumps[] = {
    {40.0, 35.0, 12.0, 450.0},  {105.0, 80.0, 14.0, 420.0}, {122.0, 28.0, 9.0, 360.0},
    {30.0, 95.0, 8.0, 330.0},   {75.0, 55.0, 16.0, -160.0}, {142.0, 62.0, 7.0, 300.0},
    {62.0, 105.0, 11.0, -120.0}, {85.0, 18.0, 6.0, 280.0}};

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pendrova_samplegrid OUT.kzw\n");
        return 2;
    }
    const int nx = 161, ny = 121;
    std::vector<double> values(static_cast<size_t>(nx) * ny);
    for (int row = 0; row < ny; ++row) {
        for (int col = 0; col < nx; ++col) {
            double z = 1400.0 + 0.4 * col - 0.3 * row;  // the slope
            for (const Bump &b : kBumps) {
                const double dc = (col - b.col) / b.radius, dr = (row - b.row) / b.radius;
                const double r2 = dc * dc + dr * dr;
                z += b.height / (1.0 + r2 * r2);  // a flat-topped hill
            }
            // No data in the north-east corner.
            const double ec = col - 160.0, er = row - 120.0;
            if (ec * ec + er * er < 32.0 * 32.0)
                z = 1e31;
            values[static_cast<size_t>(row) * nx + col] = z;
        }
    }
    CSurfaceGrid grid;
    if (!grid.SetData(nx, ny, 500000.0, 4200000.0, 25.0, 25.0, values.data(), -1e300, 1e300) ||
        !grid.SaveFile(argv[1])) {
        std::fprintf(stderr, "pendrova_samplegrid: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
