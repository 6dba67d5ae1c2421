/*
 * Divides small meshes of destination and source points into quads and checks the corners of the
 * result. Divide cuts each mesh cell into m_count x m_count sub-cells, listed mesh cell by mesh
 * cell and row by row within each, while MapCell gives the destination points of a single mesh
 * cell. Regular meshes have positions that can be worked out by hand; a bent mesh shows that moved
 * points are kept and that neighbouring patches still meet. The remaining tests fix what happens
 * with too few points, bad counts, wrongly sized output and rows of unequal length.
 */
#include "_manga/resample/mesh_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "_manga/image/image_tile.h"

namespace vask {
namespace {

using TGrid = TMeshGrid<CImageTile32, CImageTile32>;

// Absolute tolerance for positions that went through arithmetic; source positions that should come
// back untouched are compared exactly instead.
constexpr double kEps = 1e-9;

// rows x columns mesh points with destination (x0 + c * dx, y0 + r * dy) and
// source (c * du, r * dv).
TMeshRows MakeRegularMesh(int rows, int columns, double x0, double y0, double dx, double dy, double du, double dv)
{
    TMeshRows mesh(rows, std::vector<TMeshPoint>(columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            mesh[r][c] = {x0 + c * dx, y0 + r * dy, c * du, r * dv};
    return mesh;
}

// Corners run around the cell: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left. The column
// and row offset tables in the tests below follow this order.
TQuadPoint Corner(const TQuadPoints& cell, int k)
{
    TQuadPoint p;
    cell.CopyPoint(p, k);
    return p;
}

// A mesh of 3 x 3 cells with four points moved in the destination only, their source positions
// staying on the 30-unit grid. Indices are row first, so mesh[2][3] lies on the right border. One
// moved point is inside, at (1, 1), and three are on the border, so both kinds of cell are
// exercised.
TMeshRows MakeBentMesh()
{
    TMeshRows mesh = MakeRegularMesh(4, 4, 0, 0, 30, 30, 30, 30);
    mesh[1][1].m_x = 41;
    mesh[1][1].m_y = 22;
    mesh[2][3].m_x = 95;
    mesh[0][2].m_y = -12;
    mesh[3][0].m_x = -7;
    return mesh;
}

TEST(MeshGridTest, RegularMeshGivesRegularSubGrid)
{
    struct TCase {
        double x0, y0, dx, dy, du, dv;
        int n;
    };
    const TCase cases[] = {
        {5, 3, 10, 20, 8, 16, 4},   // moved and scaled against the source
        {0, 0, 25, 25, 25, 25, 5},  // untouched: destination = source
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.n);
        TGrid grid;
        grid.m_count = t.n;
        std::vector<TQuadPoints> cells;
        // 3 rows of 4 points enclose 2 rows of 3 cells, hence the 2 * 3 in the size check and the
        // 3 in the index arithmetic.
        grid.Divide(MakeRegularMesh(3, 4, t.x0, t.y0, t.dx, t.dy, t.du, t.dv), cells);
        const int perCell = t.n * t.n;
        ASSERT_EQ(cells.size(), static_cast<size_t>(2 * 3 * perCell));
        static const int kCornerColumn[4] = {0, 1, 1, 0};
        static const int kCornerRow[4] = {0, 0, 1, 1};
        for (size_t index = 0; index < cells.size(); ++index) {
            // Splits the flat index into mesh cell and sub-cell. In the first case, index 21 with
            // 16 sub-cells per mesh cell is mesh cell 1 (row 0, column 1) and sub-cell 5 (row 1,
            // column 1). Its corner 0 has s = 1.25 and u = 0.25, so it lies at (5 + 12.5, 3 + 5) =
            // (17.5, 8) with source (10, 4).
            const int meshCell = static_cast<int>(index) / perCell;
            const int r = meshCell / 3;
            const int c = meshCell % 3;
            const int sub = static_cast<int>(index) % perCell;
            for (int k = 0; k < 4; ++k) {
                const double s = c + (sub % t.n + kCornerColumn[k]) / static_cast<double>(t.n);
                const double u = r + (sub / t.n + kCornerRow[k]) / static_cast<double>(t.n);
                const TQuadPoint p = Corner(cells[index], k);
                ASSERT_NEAR(p.m_x, t.x0 + s * t.dx, kEps) << index << " corner " << k;
                ASSERT_NEAR(p.m_y, t.y0 + u * t.dy, kEps) << index << " corner " << k;
                ASSERT_NEAR(p.m_u, s * t.du, kEps) << index << " corner " << k;
                ASSERT_NEAR(p.m_v, u * t.dv, kEps) << index << " corner " << k;
            }
        }
    }
}

TEST(MeshGridTest, OneSubdivisionGivesTheMeshCellsThemselves)
{
    const TMeshRows mesh = MakeBentMesh();
    TGrid grid;
    grid.m_count = 1;
    std::vector<TQuadPoints> cells;
    grid.Divide(mesh, cells);
    ASSERT_EQ(cells.size(), 9u);
    static const int kCornerColumn[4] = {0, 1, 1, 0};
    static const int kCornerRow[4] = {0, 0, 1, 1};
    for (int index = 0; index < 9; ++index) {
        for (int k = 0; k < 4; ++k) {
            // With 3 cells in a row, cell 5 starts at mesh row 1, column 2; the corner offsets
            // then pick one of its four points.
            const TMeshPoint& m = mesh[index / 3 + kCornerRow[k]][index % 3 + kCornerColumn[k]];
            const TQuadPoint p = Corner(cells[index], k);
            EXPECT_NEAR(p.m_x, m.m_x, kEps) << index << " corner " << k;
            EXPECT_NEAR(p.m_y, m.m_y, kEps) << index << " corner " << k;
            EXPECT_EQ(p.m_u, m.m_u) << index << " corner " << k;
            EXPECT_EQ(p.m_v, m.m_v) << index << " corner " << k;
        }
    }
}

TEST(MeshGridTest, MovedPointStaysACornerOfItsFourCells)
{
    const int n = 3;
    TGrid grid;
    grid.m_count = n;
    std::vector<TQuadPoints> cells;
    grid.Divide(MakeBentMesh(), cells);
    ASSERT_EQ(cells.size(), static_cast<size_t>(9 * n * n));
    // Mesh point (1, 1) at (41, 22), source (30, 30): the far corner of the
    // outermost sub-cell of each mesh cell around it.
    struct TCase {
        // k is the sub-cell's column counted from 0, j its row counted from 1, and corner the one
        // that touches the moved point.
        int meshColumn, meshRow, k, j, corner;
    };
    const TCase cases[] = {{0, 0, n - 1, n, 2}, {1, 0, 0, n, 3}, {0, 1, n - 1, 1, 1}, {1, 1, 0, 1, 0}};
    for (const TCase& c : cases) {
        // For the upper left mesh cell this gives (3 - 1) * 3 + 2 = 8, its last sub-cell, whose
        // corner 2 is the point. For the lower right one it gives 4 * 9 = 36, its first sub-cell,
        // with corner 0.
        const size_t index = (c.meshRow * 3 + c.meshColumn) * n * n + (c.j - 1) * n + c.k;
        const TQuadPoint p = Corner(cells[index], c.corner);
        EXPECT_NEAR(p.m_x, 41.0, kEps) << index;
        EXPECT_NEAR(p.m_y, 22.0, kEps) << index;
        EXPECT_NEAR(p.m_u, 30.0, kEps) << index;
        EXPECT_NEAR(p.m_v, 30.0, kEps) << index;
    }
}

TEST(MeshGridTest, NeighbouringPatchesShareTheirEdges)
{
    const int n = 6;
    const TMeshRows mesh = MakeBentMesh();
    TGrid grid;
    grid.m_count = n;
    // MapCell fills points and not cells, so 6 subdivisions need 7 points each way, and the caller
    // has to size the grid beforehand.
    TMeshPatchGrid centre(n + 1, std::vector<TPointD>(n + 1));
    TMeshPatchGrid right = centre;
    TMeshPatchGrid below = centre;
    ASSERT_TRUE(grid.MapCell(centre, mesh, 1, 1));
    // The cell's column comes before its row here, while the filled grid is indexed row first.
    ASSERT_TRUE(grid.MapCell(right, mesh, 2, 1));
    ASSERT_TRUE(grid.MapCell(below, mesh, 1, 2));
    // Compares the right edge of the centre patch with the left edge of its neighbour, and its
    // bottom edge with the top of the one below. A straight right edge would run from (60, 30) to
    // (60, 60) and have its middle at y = 45; the check after the loop needs a clear distance from
    // that, or the comparison would cover straight edges only.
    for (int i = 0; i <= n; ++i) {
        EXPECT_NEAR(centre[i][n].x, right[i][0].x, kEps) << i;
        EXPECT_NEAR(centre[i][n].y, right[i][0].y, kEps) << i;
        EXPECT_NEAR(centre[n][i].x, below[0][i].x, kEps) << i;
        EXPECT_NEAR(centre[n][i].y, below[0][i].y, kEps) << i;
    }
    // The bent mesh really bends the shared edge.
    EXPECT_GT(std::fabs(centre[3][n].y - 45.0), 0.5);
}

TEST(MeshGridTest, DegenerateMeshesOrCountsClearTheCells)
{
    struct TCase {
        const char* name;
        TMeshRows mesh;
        int n;
    };
    const TCase cases[] = {
        {"no subdivisions", MakeRegularMesh(3, 3, 0, 0, 10, 10, 10, 10), 0},
        {"negative subdivisions", MakeRegularMesh(3, 3, 0, 0, 10, 10, 10, 10), -4},
        {"one row", MakeRegularMesh(1, 5, 0, 0, 10, 10, 10, 10), 4},
        {"rows of one point", MakeRegularMesh(4, 1, 0, 0, 10, 10, 10, 10), 4},
        {"empty mesh", TMeshRows(), 4},
        {"empty rows", TMeshRows(3), 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TGrid grid;
        grid.m_count = c.n;
        // Starts with three quads so that an empty result shows Divide clearing old output even
        // when it has nothing to add.
        std::vector<TQuadPoints> cells(3);
        grid.Divide(c.mesh, cells);
        EXPECT_TRUE(cells.empty());
    }
}

TEST(MeshGridTest, MapCellFillsOnlyAGridOfTheRightSize)
{
    TGrid grid;
    grid.m_count = 2;
    // The value 7 marks points that were not written. An empty mesh still counts as success and
    // sets every point to (0, 0).
    TMeshPatchGrid points(3, std::vector<TPointD>(3, TPointD(7, 7)));
    ASSERT_TRUE(grid.MapCell(points, TMeshRows(), 0, 0));
    for (const auto& row : points)
        for (const TPointD& p : row)
            EXPECT_EQ(p, TPointD(0, 0));

    const TMeshRows mesh = MakeRegularMesh(3, 3, 0, 0, 10, 10, 10, 10);
    // A count of 2 needs 3 x 3 points, so this grid is too small in both directions.
    TMeshPatchGrid small(2, std::vector<TPointD>(2, TPointD(7, 7)));
    EXPECT_FALSE(grid.MapCell(small, mesh, 0, 0));
    TMeshPatchGrid ragged(3, std::vector<TPointD>(3, TPointD(7, 7)));
    // Only the last row is short, which a check of the first row alone would miss. A refusal must
    // also leave the rows of the right length unwritten.
    ragged[2].resize(2, TPointD(7, 7));
    EXPECT_FALSE(grid.MapCell(ragged, mesh, 0, 0));
    for (const auto* g : {&small, &ragged})
        for (const auto& row : *g)
            for (const TPointD& p : row)
                EXPECT_EQ(p, TPointD(7, 7));
}

TEST(MeshGridTest, RowsOfUnequalLengthStayInsideTheMesh)
{
    TMeshRows mesh = MakeRegularMesh(3, 3, 0, 0, 10, 10, 10, 10);
    // The rows now hold 3, 2 and 1 points. The upper row sets the number of cells, so the second
    // cell of row 0 has no mesh point of its own at its lower right.
    mesh[1].resize(2);
    mesh[2].resize(1);
    TGrid grid;
    grid.m_count = 2;
    std::vector<TQuadPoints> cells;
    grid.Divide(mesh, cells);
    // Row 0 has two mesh cells, row 1 one.
    ASSERT_EQ(cells.size(), 3u * 4u);
    // Where the cells with absent points end up is left open; their corners merely have to be
    // finite numbers.
    for (const TQuadPoints& cell : cells) {
        for (int k = 0; k < 4; ++k) {
            const TQuadPoint p = Corner(cell, k);
            EXPECT_TRUE(std::isfinite(p.m_x) && std::isfinite(p.m_y) && std::isfinite(p.m_u) && std::isfinite(p.m_v));
        }
    }
}

} // namespace
} // namespace vask
