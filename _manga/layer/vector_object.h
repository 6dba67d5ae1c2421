// One object of a vector layer: a filled or stroked shape (rectangle,
// ellipse, polygon, line, comic panel frame), a placed bitmap or rendered
// text, a comic manuscript guide or a 3D perspective scene. It keeps its
// geometry in document pixels, the bitmaps of the kinds that carry pixels
// with their reduction pyramids, thumbnails, and the outline cache its
// renders fill from.
//
// Kinds (TVectorProp::m_kind): 1 rect, 2 poly, 3 ellipse, 5 frame, 6
// rectangular frame, 7 image, 8 text, 9 stroke path, 10 line, 11 comic
// guide, 12 3D; 0 until a setter gives the object its kind. The box kinds 1,
// 3, 6, 7, 8 and 12 are placed by m_rect (for 7 and 8 its size is the
// bitmap's), the point kinds 2, 5 and 10 by m_points and 9 by
// m_strokePoints; a comic guide covers the whole document.
//
// The document (m_doc, set by whoever puts the object into a layer) gives
// the width, height and resolution; an object without one works in a 1 x 1
// document of 600 dpi.
#pragma once

#include "_manga/ruler/grid_settings.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/layer/vector_render.h"
#include "_manga/perspective/camera_3d.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/text_render/text_info.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;
struct TRasterParam;

class CVectorObject {
public:
    static constexpr int32_t kHandleCount = 8;

    CVectorObject();
    ~CVectorObject();
    CVectorObject(const CVectorObject&) = delete;
    CVectorObject& operator=(const CVectorObject&) = delete;

    // This becomes a copy of src for doc: properties, rotation and box; by
    // kind the text, the bitmap of its depth (with a rebuilt pyramid) and the
    // part of it drawn, or a deep copy of the scene and the camera settings
    // with the rendered picture (a card rendered again, a text drawn in part
    // refreshed, for another document); the points and the
    // thumbnails. The outline cache is left to the next render.
    void CopyFrom(const CVectorObject& src, CMangaDoc* doc);

    // ---- kind setters (coordinates truncated toward zero) ----
    // A negative size stays negative.
    void SetRect(double x, double y, double w, double h);
    void SetEllipse(double x, double y, double w, double h);
    // A negative size moves the origin and becomes positive.
    void SetRectFrame(double x, double y, double w, double h, double width);
    void SetPolygon(const std::vector<TPointD>& points, bool rounded, double roundRate);
    // Lines keep the rounding values but are never drawn rounded.
    void SetLine(const std::vector<TPointD>& points, bool rounded, double roundRate, double width);
    void SetFrame(const std::vector<TPointD>& points, double width);
    void SetStroke(const std::vector<TStrokePoint>& points, double width, double param, bool flag);
    // The text and its bitmap are set separately.
    void SetText(const WString& name);
    // A 640 x 480 box at (0, 0) with a new empty scene in place of the old one.
    void Set3D(const WString& name);
    void SetComic(const WString& name);

    // ---- bitmaps of image and text objects (kind 7 or 8) ----
    // The depth and kind, the bitmap of that depth a copy of src, m_rect =
    // (0, 0, src's size), then UpdateBitmap.
    void CopyBitmap32(const CImageTile32& src, int32_t kind);
    void CopyBitmap8(const CImageTile8& src, int32_t kind);
    void CopyBitmap1(const CImageTile1& src, int32_t kind);
    // The same, taking src's tiles instead of copying them: src is left
    // blank at its size.
    void TakeBitmap(CImageTile32& src, int32_t kind);
    void TakeBitmap(CImageTile8& src, int32_t kind);
    void TakeBitmap(CImageTile1& src, int32_t kind);
    // The same from a flat image, copied into the resized bitmap, whose
    // flat tiles are then freed (Optimize).
    void SetImage32(const CImage32& image, int32_t kind);
    void SetImage8(const CImage8& image, int32_t kind);
    void SetImage1(const CImage1& image, int32_t kind);
    // Rebuilds the reduction pyramid of the bitmap's depth, then the thumbnails.
    void UpdateBitmap();
    // Renders the text record into the bitmap at the document's resolution:
    // 1 bit for plain text (no anti-aliasing, edge or turn), else 32 bits
    // in the object's colour. The position is kept. The bitmap has the
    // text's full size; a text of more pixels than the page allows
    // (GetTextPixelLimit) is drawn only in its part on the page, which
    // m_picturePart records (the whole bitmap otherwise). A text whose edges
    // would need work images beyond that limit even for the part is refused:
    // the bitmap becomes a blank 1 x 1 one of its depth and the answer is
    // false.
    bool RenderText();
    // A text object whose bitmap holds only a part of the text.
    bool IsTextPartial() const;
    // A text object whose size is one it is drawn at on the document's
    // resolution (CTextInfo::IsSizeDrawable); true for other kinds. The
    // refusal names the object's layer.
    bool IsTextSizeDrawable() const;
    TTextSizeRefusal GetTextSizeRefusal(const WString& layerName) const;

    // ---- 3D objects (kind 12) ----
    // Renders the scene through the camera into m_image32, on white, the
    // shadows blended in: the part of the card (m_rect) on the page, which
    // m_picturePart records, or the whole card without a document. A card
    // larger than the page so costs no more than the page. Other kinds
    // return at once.
    void Render3D();
    // Draws again what the page shows of a 3D card or a text drawn in
    // part when it is no longer what was drawn (the object moved, the page
    // was resized, cropped or turned); whole texts and other kinds return
    // at once.
    void RefreshPagePart();

    // ---- thumbnails ----
    // Sizes m_thumb and m_thumb8 for the kind within 40 x 40 UI pixels,
    // m_thumb opaque white and m_thumb8 0.
    void ResetThumb();
    // RenderThumbInto the own thumbnails.
    void RenderThumb();
    // Draws the object into image (and coverage bitmaps into coverage),
    // both already at the wanted size.
    void RenderThumbInto(CImage32& image, CImage8& coverage) const;

    // Bytes held: the present tiles of the bitmaps and of their reduction
    // levels, the points, the stroke points, the thumbnails and the 3D scene.
    uint64_t GetMemoryUsage() const;

    // ---- accessors ----
    CTextInfo& GetTextInfo() { return m_textInfo; }
    const CTextInfo& GetTextInfo() const { return m_textInfo; }
    // Box kinds only.
    void SetPosition(int32_t x, int32_t y);
    int32_t GetX() const { return m_rect.x; }
    int32_t GetY() const { return m_rect.y; }
    int32_t GetKind() const { return m_prop.m_kind; }
    bool IsVisible() const { return m_prop.m_visible; }

    // ---- kind predicates ----
    bool HasPoints() const;
    bool IsPolyline() const;
    bool HasBox() const;
    bool IsPlainBox() const;
    bool IsBoxShape() const;
    bool IsNotComic() const { return m_prop.m_kind != 11; }

    // ---- geometry (document pixels) ----
    // The eight handles of the displayed box clockwise from its top-left
    // corner; (0, 0) for another index.
    TPointD GetHandle(int32_t index) const;
    int32_t GetHandleCount() const { return kHandleCount; }
    // From handle 0 to handle 4, truncated.
    TRect GetHandleRect() const;
    // Never empty; ignores the rotation.
    TRect GetBoundingRect() const;
    // Centre of the bounding rectangle (integer halves).
    void GetCenter(double& x, double& y) const;
    // A comic guide does not move.
    void Offset(int32_t dx, int32_t dy);
    // Turns the points of the point kinds about (cx, cy); boxes stay.
    void RotatePoints(double angle, double cx, double cy);
    // The box's top-left corner or every vertex of kinds 2, 5 and 10 through
    // the ruler's point snapping.
    void SnapToRuler(const CSnapRuler& ruler, const CGridSettings* grid, double zoom, int32_t dpi);
    // Scales with a layer; keepPosition keeps boxes in place and scales
    // points about their smallest x and y. A 3D object renders its scene
    // again at the new size.
    void Scale(double sx, double sy, bool keepPosition);
    // Mirror and turn with the whole document (its size before the change).
    void FlipHorizontal();
    void FlipVertical();
    void Rotate180();
    void RotateRight();
    void RotateLeft();
    // The cache's handles followed by the midpoint of each consecutive pair
    // (the last paired with the first).
    std::vector<TPointD> GetEdgePoints() const;

    // ---- rendering ----
    // Rebuilds cache for the kind from the offset, scale and move of param.
    void BuildOutline(TVectorOutline& cache, const TVectorRenderParam& param) const;
    // Draws the object from cache into target, every cache y moved by bandY;
    // contextValue goes to bitmap blits as their thread index. True.
    bool Render(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache, int32_t bandY,
                int32_t contextValue) const;
    // BuildOutline into the own cache, then Render with context -1.
    bool RenderWithOutline(CImageTile32& target, const TVectorRenderParam& param, int32_t bandY);
    // Frames (kinds 5 and 6): the band inside the outline, with the
    // frame-editing feedback when param asks for it.
    void RenderFrame(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                     TRasterParam& raster, int32_t bandY) const;
    // Comic guide (kind 11): page outlines and crop marks over the document.
    void RenderComicGuide(CImageTile32& target, const TVectorRenderParam& param, int32_t bandY) const;
    // Image and text objects (kinds 7 and 8) from the pyramid level that
    // matches the draw factor.
    void RenderBitmap(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                      int32_t bandY, int32_t contextValue) const;
    // The 3D picture on its white card.
    void Composite3D(CImageTile32& target, const TVectorRenderParam& param, int32_t bandY,
                     int32_t contextValue) const;

    CMangaDoc* m_doc; // not owned
    TVectorProp m_prop;
    // Depth of the bitmap of kinds 7 and 8: 32, 8 or 1.
    int32_t m_bpp;
    CImageTile32 m_image32;
    CImageTile8 m_image8;
    CImageTile1 m_image1;
    // Entry 0 the bitmap once one is set, 1..10 owned levels (8-bit for the 1-bit bitmap).
    TTilePyramid m_levels32;
    TTilePyramid m_levels8;
    TTilePyramid m_levels1;
    CTextInfo m_textInfo;
    C3DScene* m_scene; // owned
    C3DCamera m_camera;
    TRect m_rect;
    // The part of the 3D card that m_image32 shows, in card coordinates; of
    // a text, the part of the bitmap drawn (the whole bitmap but for a text
    // far larger than the page).
    TRect m_picturePart;
    std::vector<TPointD> m_points;
    std::vector<TStrokePoint> m_strokePoints;
    CImage32 m_thumb;
    CImage8 m_thumb8;
    TVectorOutline m_outline;
    // Radians, box kinds, about the centre of m_rect.
    double m_rotation;

private:
    // The part of the 3D card Render3D draws: the one on the page, the
    // whole card without a document.
    TRect GetPartOnPage() const;
    // The page in the coordinates of the text's bitmap; without a document
    // a rectangle holding any bitmap.
    TRect GetTextPageRect() const;
    // RenderText when the page shows a part of a text drawn in part that
    // was not drawn.
    void RefreshTextPart();
    // The document's width, height and resolution (1, 1 and 600 without one).
    int32_t GetDocWidth() const;
    int32_t GetDocHeight() const;
    int32_t GetDocDpi() const;
    // Document resolution over the bitmap's (image objects).
    double GetResolutionRatio() const;
    // The displayed width and height factors of the box (1 but for image objects).
    double GetWidthFactor() const;
    double GetHeightFactor() const;
    void ReplaceScene(C3DScene* scene);
    // The frame-division gutter of the document's settings in pixels.
    void GetFrameGutter(int32_t& gx, int32_t& gy) const;
    // The red guide lines and gutter area of a frame being edited.
    void RenderFrameFeedback(CImageTile32& target, const TVectorRenderParam& param,
                             const std::vector<TPointD>& frame, const TRasterParam& raster) const;
    // The bitmap of depth bpp, just stored, becomes the object's: depth,
    // kind, m_rect (0, 0, width, height), pyramid and thumbnails.
    void AdoptBitmap(int32_t bpp, int32_t kind, int32_t width, int32_t height);
    // The same for a bitmap of which only the part drawn holds the picture.
    void AdoptBitmap(int32_t bpp, int32_t kind, int32_t width, int32_t height, const TRect& drawn);
    // TakeBitmap into own, the bitmap of depth bpp.
    template <class TTiled>
    void TakeBitmapInto(TTiled& own, int32_t bpp, TTiled& src, int32_t kind);
    // The bitmap's size at the current depth.
    void GetBitmapSize(int32_t& w, int32_t& h) const;
    // Draws the picture of image or text objects at (x0, y0), nx x ny times.
    void DrawBitmapCopies(CImageTile32& target, double x0, double y0, int32_t nx, int32_t ny, double k,
                          int32_t contextValue) const;
    // The thumbnail of an image object or a text drawn in part, from a
    // reduction level of its bitmap.
    void RenderReducedBitmapThumb(CImage32& image, CImage8& coverage) const;
    // Kinds other than 7, 8, 11 and 12 rendered into the thumbnail.
    void RenderShapeThumb(CImage32& image) const;
    void CopyBitmapFrom(const CVectorObject& src);
    // The rendered 3D picture, its part of the card and what its render
    // left in the camera (vanishing points, parallel edges, guide mode).
    void CopyPictureFrom(const CVectorObject& src);
    // Handles 0..7 of the box and handle 0 again, each moved by (mx, my).
    void AppendBoxHandles(std::vector<TPointD>& handles, double mx, double my) const;
    // The box's outline for the render parameters: a rounded rectangle when
    // rounded, else a rectangle (ellipse: an ellipse).
    void BuildBoxOutline(TVectorOutline& cache, const TVectorRenderParam& param, bool rounded, bool ellipse) const;
    void BuildPointOutline(TVectorOutline& cache, const TVectorRenderParam& param) const;
    // The two contours of a frame polygon in target pixels: offset inward by
    // the scaled line width (at least 1), and the polygon itself; none for
    // an empty polygon.
    void BuildFrameContours(TVectorOutline& cache, const TVectorRenderParam& param,
                            const std::vector<TPointD>& frame) const;
    // The filled shapes: rectangles, ellipses, polygons, lines and stroke paths.
    void RenderShape(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                     int32_t bandY) const;
    bool RenderRect(CImageTile32& target, const TRasterParam& raster, const std::vector<TPointD>& polygon) const;
    // One of the document turns of the geometry file: the geometry, then the pixels.
    void TurnWithDocument(int32_t turn);
    void TurnPixels(int32_t turn);
};

} // namespace vask
