#pragma once

#include "shell/widgets/ZorvixScrollbar.h"

namespace RidizuZO {

class TileScrollView;

/// The scrollbar of the list that it lies in. It also shows itself whenever the list changes its length.
class FileItemScrollViewScrollbar final : public ZorvixScrollbar {
public:
    using ZorvixScrollbar::ZorvixScrollbar;

private:
    void Start() override;
    void Update() override;
    bool NeedShow() override;

    Ref<TileScrollView> _scrollView;
    int _currRowNum = 0;
};

}  // namespace RidizuZO
