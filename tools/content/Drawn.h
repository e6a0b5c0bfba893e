#pragma once
// Where the pack's pictures draw what the game scene's hotspots stand for. The builder keeps
// every picture's marks (Canvas::mark) and resolves, for each hotspot of layout.json, the thing it
// stands for on the picture of the view it lies on; the result, drawn.json beside the pack, is
// what the layout check compares each hotspot's rectangle and the taps with.
#include <map>
#include <string>
#include <vector>

#include "Painter.h"

namespace pelora::content {

// The marks of each picture by picture name ("R00_Sample00_01", "room00_00").
using DrawnMarks = std::map<std::string, std::vector<Canvas::Mark>>;

// Writes OUT/drawn.json: per hotspot the view, the picture, what it stands for and where that is
// drawn; then every picture's marks. False with a reason when a hotspot stands for something its
// picture does not draw.
bool writeDrawnRects(const std::string& layoutPath, const DrawnMarks& marks, const std::string& outFile, std::string& error);

}  // namespace pelora::content
