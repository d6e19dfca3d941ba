// The display's palette through its lifecycle, as every backend keeps it:
// made once the device exists (not yet attached), attached to the surfaces
// once they exist, its entries set at any time after it is made (shown from
// the next flip), released. What a backend shows with it is its own affair.
#pragma once
#include <type_traits>

#include "seam/display.h"

namespace platform::portable {

class PaletteState {
  public:
    // DisplayCreatePalette: false, changing nothing, without a device.
    bool Create(bool deviceExists, const PaletteEntry entries[256]) {
        if (!deviceExists) return false;
        Copy(entries);
        exists_ = true;
        attached_ = false;
        return true;
    }
    void Release() { exists_ = attached_ = false; }
    // DisplayAttachPalette: only a palette that was made, onto surfaces that exist.
    bool Attach(bool surfacesExist) {
        if (!exists_ || !surfacesExist) return false;
        attached_ = true;
        return true;
    }
    // DisplaySetPaletteEntries: only once made.
    bool Set(const PaletteEntry entries[256]) {
        if (!exists_) return false;
        Copy(entries);
        return true;
    }
    bool Exists() const { return exists_; }
    bool Attached() const { return attached_; }
    const PaletteEntry* Entries() const { return entries_; }

  private:
    void Copy(const PaletteEntry entries[256]) {
        for (int i = 0; i < 256; ++i) entries_[i] = entries[i];
    }
    bool exists_ = false;
    bool attached_ = false;
    PaletteEntry entries_[256] = {};
};
// The backends keep it in static state that outlives other statics.
static_assert(std::is_trivially_destructible_v<PaletteState>);

}  // namespace platform::portable
