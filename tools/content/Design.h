#pragma once
// The content design as the builder reads it from data/content/: what each picture shows
// (pictures.json) and the hint tables (hints/*.csv); the sounds are read by SoundDesign.h.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Motifs.h"

namespace pelora::content {

struct RoomDesign {
    int room = 0;
    std::string title;
    Palette palette;
    // The objects standing along each of the room's two walls (wall 00 on the left, 01 on the
    // right), in the order layout.json places them.
    std::array<std::vector<std::string>, 2> walls;
};

struct ObjectDesign {
    std::string motif;
    std::string label;
};

struct PictureDesign {
    std::string shows;   // what the picture shows, in a sentence
    std::string state;   // the object's state: "closed", "open", "detail", "lock", "fitted", "after"
    std::string motif;   // for pictures that are not views: what to draw
    std::string symbol;  // lock pictures: the symbol on the wheel or piece
    std::string with;    // an item drawn with it (cut-in frames, open boxes): an item identifier
    std::string colour;  // a colour of its own ("#rrggbb"), where the motif takes one
    std::string title;   // words drawn large: an ending's, a button's without a symbol
    std::string nearer;  // a closer look: the part of the object it comes near to ("lock")
    double zoom = 0;     // how much nearer (0: near enough for the part to fill a good share)
    bool onWall = false; // a close-up of a thing hung high on its wall: that wall around it, nearer
    int room = -1;       // the room whose colours it takes, where its name does not say
    // Rooms and walls: objects drawn in a state other than their first ("Sample00": "open").
    std::map<std::string, std::string> states;
};

// Where an object stands in a picture: [x, y, w, h] from the top left (data/content/layout.json,
// the same description the game scene's hotspots are generated from).
struct PlacedObject {
    std::string object;  // "Box00"
    std::array<double, 4> box{};
    std::string of;      // the whole it is drawn as a part of ("ShelfAll00"), if any
};

struct PictureDesignFile {
    std::map<std::string, std::array<int, 2>> sizes;  // by picture group name
    std::vector<RoomDesign> rooms;
    std::map<std::string, ObjectDesign> objects;  // "R00_Door00"
    std::map<std::string, PictureDesign> pictures;
    // Pictures that only the hint tables name; the check finds them through the tables.
    std::map<std::string, PictureDesign> hintPictures;

    // From layout.json: the objects of each wall view ("R00_R00Wall01") and of each half of a
    // room picture ("Room00/0", "Room00/1"), and the rectangle a close-up draws its object in.
    std::map<std::string, std::vector<PlacedObject>> placed;
    // Per view the rectangles of the items and overlays laid over it (layout.json).
    std::map<std::string, std::vector<std::array<double, 4>>> lyingOn;
    std::array<double, 4> closeUpArea{};
    // The objects whose look follows the progress ("R00_Box00" -> "open"): each wall view and
    // room picture that shows one gets a picture of it in that state (statePictures()).
    std::map<std::string, std::string> objectStates;
    // Where such objects lie on a view or room picture that shows them too ("R03_ShelfAll00_01":
    // the shelf's four compartments), which gets a picture of each changed as well.
    std::map<std::string, std::vector<PlacedObject>> closeUpParts;
    double headerHeight = 0;  // the game scene's header bar covers this much of the top
    // The native ad cards of the game scene, by the view each lies on ("R02_R02Wall00_00"): that
    // wall, on all its pictures, or that close-up draws a notice board under the card (the
    // layout's "board", else one just round the card).
    struct AdCard {
        std::array<double, 4> card{}, board{};  // the card, and the board it hangs on
        int seed = 0;                           // which of the boards: its own papers
        // A close-up's board where other pictures show it from afar: its rectangle on its wall
        // view ("R03_R03Wall00") and on its room picture ("Room03/0").
        std::map<std::string, std::array<double, 4>> seenFrom;
    };
    std::map<std::string, AdCard> adCards;

    const RoomDesign* room(int number) const;
};

// A picture of an object in a changed state, laid over a wall view or room picture.
struct StatePicture {
    std::string name;    // "State_R00_R00Wall01_00_Box00", as the game scene names its object
    std::string on;      // "R00_R00Wall01_00", "Room00" or a close-up, "R03_ShelfAll00_01"
    std::string object;  // "Box00"
    std::string state;   // "open"
    std::array<double, 4> box{};
    std::string whole;   // the object it is a part of, drawn with that part changed ("ShelfAll00")
};
std::vector<StatePicture> statePictures(const PictureDesignFile& design);

// Reads pictures.json and the layout.json beside it.
bool loadPictureDesign(const std::string& path, PictureDesignFile& out, std::string& error);

}  // namespace pelora::content
