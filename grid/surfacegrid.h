#ifndef PENDROVA_GRID_SURFACEGRID_H
#define PENDROVA_GRID_SURFACEGRID_H

#include <cstdio>

// A regular grid of nx × ny Z values over the map plane. Node (col, row) lies at
// (xMin + col·dx, yMin + row·dy) and is element row·nx + col of the value array.
// The double kGridBlank marks a node without data; a computed Z range never takes in a
// value beyond ±kGridValueLimit. The grid owns its values; others hold it by pointer only.
// The value of a node without data, and the limit beyond which no value counts as data
// in a computed Z range.
constexpr double kGridBlank = 1e31;
constexpr double kGridValueLimit = 1e20;

class CSurfaceGrid
{
public:
    CSurfaceGrid();
    ~CSurfaceGrid();
    CSurfaceGrid(const CSurfaceGrid &) = delete;
    CSurfaceGrid &operator=(const CSurfaceGrid &) = delete;

    void Clear();

    // Both refuse negative counts and counts whose product exceeds INT_MAX, and a
    // failed allocation: they return false and leave the grid cleared.
    bool Create(int nx, int ny, double xMin, double yMin, double dx, double dy);
    bool SetData(int nx, int ny, double xMin, double yMin, double dx, double dy,
                 const double *values, double zLow, double zHigh);
    void ComputeZRange(double zLow, double zHigh);

    int GetNx() const { return m_nSize[0]; }
    int GetNy() const { return m_nSize[1]; }
    double GetDx() const { return m_dStep[0]; }
    double GetDy() const { return m_dStep[1]; }
    double GetX(int col) const { return m_dOrigin[0] + m_dStep[0] * static_cast<double>(col); }
    double GetY(int row) const { return m_dOrigin[1] + m_dStep[1] * static_cast<double>(row); }
    // The pair zMin, zMax inside the grid; valid while the grid lives.
    double *GetZRange() { return m_dZRange; }
    const double *GetZRange() const { return m_dZRange; }

    // No bounds test: 0 <= col < nx and 0 <= row < ny.
    double GetValue(int col, int row) const { return m_pValues[row * m_nSize[0] + col]; }
    void SetValue(int col, int row, double z) { m_pValues[row * m_nSize[0] + col] = z; }
    // The nx·ny values row by row, for loops over whole rows; null for an empty grid.
    const double *GetValues() const { return m_pValues; }

    bool IsValidZ(double z) const;
    double Interpolate(double x, double y) const;

    // Kzw grid file. LoadFile opens regular files only, never waiting on a FIFO or a
    // device: false, the grid untouched, for anything else; the path bytes go to the
    // file system unchanged. Read takes one record from the stream's position, from a
    // file or a pipe: false, and the grid empty, when the record ends early or its
    // counts are refused; bytes after the last value are left alone. Write and
    // SaveFile: false when a write or the close fails.
    bool LoadFile(const char *path);
    bool Read(FILE *f);
    bool SaveFile(const char *path);
    bool Write(FILE *f);

private:
    // Create without the blank fill, for a reader that sets every value.
    bool Allocate(int nx, int ny, double xMin, double yMin, double dx, double dy);
    // Takes over values (nx·ny of them from new[], or null for none) as the value array.
    void Adopt(int nx, int ny, double xMin, double yMin, double dx, double dy, double *values);

    int m_nSize[2];       // nx, ny
    double m_dOrigin[2];  // xMin, yMin
    double m_dStep[2];    // dx, dy
    double m_dZRange[2];  // zMin, zMax of the valid values
    double *m_pValues;    // owns: nx·ny values, row by row
};

#endif
