// Pictures at the size a picture control draws them: where in the control the
// picture goes, smooth resampling with the transparent pixels masked, and a
// cache so that moving a control costs a copy, not a rescale.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "toolkit/geometry.h"
#include "toolkit/picture.h"
#include "toolkit/pixmap.h"

namespace zelvato {

class Form;
class TImage;

// The largest w x h that fits cw x ch with the aspect ratio kept, each side
// truncated, at the box's top-left; a picture with a zero side fills the box.
Rect FitProportional(int w, int h, int cw, int ch);

// Where `image` draws its picture, in the control's own coordinates (not yet
// clipped to the control). Empty without a picture.
Rect PictureArea(const TImage& image);

// The colour a transparent bitmap leaves undrawn: its bottom-left pixel,
// white for two-colour bitmaps.
Pixel TransparentColor(const Picture& picture);

// Whether drawing `picture` with the Transparent flag masks anything: JPEG
// pictures are always opaque.
bool IsKeyed(const Picture& picture, bool transparent);

struct ScaledImage {
    // Shares the picture's own pixels when no resampling is needed.
    std::shared_ptr<const Pixmap> pixels;
    // Non-zero where drawn; empty for opaque pictures.
    std::vector<std::uint8_t> mask;
};

// Resamples to width x height: area averaging where a side shrinks, bilinear
// where it grows. Keyed pictures take their mask from the nearest source
// pixel and their colours only from source pixels that are drawn, so a
// scaled figure shows no fringe of its background colour.
ScaledImage ScalePicture(const PicturePtr& picture, int width, int height, bool keyed);

// The part `region` of an opaque picture scaled to width x height, written
// into `out` (the region's size): pixel for pixel what ScalePicture makes
// there, without making the rest.
void ScaleRegionInto(const Picture& picture, int width, int height, const Rect& region, PixelView out);

class PictureCache {
public:
    // The picture at that size, scaled on first use.
    const ScaledImage& Get(const PicturePtr& picture, int width, int height, bool keyed);
    // Drops what no control of `form` can draw any more: pictures that only
    // the cache still holds, and, once the cache has outgrown the form's
    // picture controls, every size no control has.
    void Prune(const Form& form);
    std::size_t Size() const { return entries_.size(); }

private:
    using Key = std::tuple<const Picture*, int, int, bool>;
    struct Entry {
        PicturePtr picture;  // keeps the address in the key from being reused
        ScaledImage image;
    };
    std::map<Key, Entry> entries_;
};

}  // namespace zelvato
