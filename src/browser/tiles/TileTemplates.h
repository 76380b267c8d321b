#pragma once

#include "browser/lists/TileLayout.h"

/// The three kinds of tile, each laid out for a view of the given width.
namespace RidizuZO {

/// "FileItem": the picture with its duration, above a name of two lines.
TileLayout GridTiles(float viewWidth);
/// "YoutubeItem": a video of the site, with its title, channel, views and age below its picture.
TileLayout YoutubeGridTiles(float viewWidth);
/// "FileListItem": a small picture, the name, and columns for duration, date and size.
TileLayout ListRows(float viewWidth);
/// "HistoryItem": a favourite or a recent, with a button that takes it off its list.
TileLayout HistoryRows(float viewWidth);

}  // namespace RidizuZO
