// ButtonPassManager: the puzzle devices and the solved signal the lock openers read.
#pragma once
#include <array>

#include "host/component.h"
#include "host/game_host.h"

namespace tobira::game {

struct Progress;

// The order a device's presses must follow (press numbers from 1). The solved signal counts the
// presses made in order so far; `miss` says what a press out of order does to it.
struct PressOrder {
  enum class Miss {
    Clear,    // back to 0
    Restart,  // 1 when the press begins the order, else 0
    Keep,     // left as it was
  };
  std::array<int, 7> presses{};
  int length = 0;
  Miss miss = Miss::Clear;

  constexpr int after(int signal, int press) const {
    if (signal >= 0 && signal < length && presses[static_cast<std::size_t>(signal)] == press)
      return signal + 1;
    switch (miss) {
      case Miss::Keep:
        return signal;
      case Miss::Restart:
        return length > 0 && presses[0] == press ? 1 : 0;
      case Miss::Clear:
        break;
    }
    return 0;
  }
};

class ButtonPassManager : public Component {
  TOBIRA_COMPONENT(ButtonPassManager)

 public:
  ButtonPassManager();

  // ---- Shared
  // The solved signal: 0 nothing, 1 an arrangement solved or a sequence's first tap, 2 ... 7 steps
  // of a tap sequence. Never saved.
  int buttonNo = 0;
  Sound push1, push2, hineru;

  void start() override;

  // ---- Dial sets: a dial's face is the picture it shows, compared with its set's face array.
  Array<SceneObject> Change1_Go{5}, Change2_Go{4}, Change3_Go{5}, Change4_Go{4}, Change5_Go{4};
  Array<Picture> Change1_Sp{8}, Change2_Sp{6}, Change3_Sp{6}, Change4_Sp{8}, Change5_Sp{6};
  // The dials' buttons, bound by number (dial_sets.cpp): APush_Change1_1 ... APush_Change1_5,
  // APush_Change2_1 ... _4, APush_Change3_1 ... _5, APush_Change4_1 ... _3, Push_Change5_1 ... _4.

  // ---- Gear and push-button sequences: busy while the picture is not entry 0 of its array.
  SceneObject Gia_Go;
  Array<Picture> Gia_Sp{kGearPictures};
  SceneObject Button1_Go, Button2_Go, Button3_Go;
  Array<Picture> Button1_Sp{5}, Button2_Sp{5}, Button3_Sp{5};

  static constexpr int kGearPictures = 12;

  void APushGia_1();
  void APushGia_2();
  void Button1_1();
  void ButtonPass1_2();
  void ButtonPass1_3();
  void ButtonPass2_1();
  void ButtonPass2_2();
  void ButtonPass3_1();
  void ButtonPass3_2();
  void ButtonPass3_3();
  void ButtonPass3_4();

  // ---- Step pads
  Array<SceneObject> Tika1_Go{6}, Tika2_Go{6}, Tika3_Go{6}, Tika4_Go{6};
  // The pads' buttons, bound by number (step_pads.cpp): APush_Tika1_1 ... APush_Tika1_4,
  // Push_Tika2_1 ... _6, Push_Tika3_1 ... _6, Push_Tika4_1 ... _6.

  // ---- Tile sets: every tile turns through a face array of its own.
  static constexpr int kTiles = 4;
  static constexpr int kTileFaces = 6;
  Array<SceneObject> Iroiro1_Go{kTiles}, Iroiro2_Go{kTiles}, Iroiro3_Go{kTiles};
  Array<Picture> Iroiro1_1_Sp{kTileFaces}, Iroiro1_2_Sp{kTileFaces}, Iroiro1_3_Sp{kTileFaces},
      Iroiro1_4_Sp{kTileFaces};
  Array<Picture> Iroiro2_1_Sp{kTileFaces}, Iroiro2_2_Sp{kTileFaces};
  Array<Picture> Iroiro3_1_Sp{kTileFaces}, Iroiro3_2_Sp{kTileFaces}, Iroiro3_3_Sp{kTileFaces},
      Iroiro3_4_Sp{kTileFaces};
  // The tiles' buttons, bound by number (tile_sets.cpp): APush_Iroiro1_1 ... APush_Iroiro1_4,
  // APush_Iroiro2_1 ... _2, Push_Iroiro3_1 ... _4.

  // Puts set 2 back on its first faces; the back button calls it when leaving its close-up.
  void Iroiro2_Miss();

  // ---- Light panels: the integer arrays are the state, the objects only show it.
  Array<int> Tentou1_In{7}, Tentou2_In{6}, Tentou3_In{6}, Tentou4_In{6};
  Array<SceneObject> Tentou1_Go{7}, Tentou2_Go{6}, Tentou3_Go{6}, Tentou4_Go{6};
  // The lights' buttons, bound by number (light_panels.cpp): APush_Tentou1_1 ... APush_Tentou1_7,
  // Push_Tentou2_1 ... _6, Push_Tentou3_1 ... _6, Push_Tentou4_1 ... _6.

 private:
  // ---- Shared (private)
  SceneObject conect;       // "MoveManager"
  SoundPlayer audioSource;  // the own object's player

  // A device's stop flag: one of MoveManager's lock flags. A missing MoveManager stops nothing.
  bool stopped(int Progress::*flag) const;
  void play(Sound clip) const { audioSource.playOneShot(clip); }

  // Dial sets.
  void Change1_Change(int chenge1No);
  void Change2_Change(int chenge2No);
  void Change3_Change(int chenge3No);
  void Change4_Change(int chenge4No);
  void Change5_Change(int chenge5No);
  struct DialSet;
  static const DialSet kDialSets[5];
  void turnDial(const DialSet& set, int dial);

  // Gear: GIA1_1 ... GIA1_11 turn one way, GIA2_1 ... GIA2_11 the other.
  template <int K>
  void gearForward();
  template <int K>
  void gearBackward();
  static const PressOrder kGearOrder;  // press 1 turns forward, press 2 back
  // Push-button plates: button b shows entry b of the plate's pictures, entry 0 at rest.
  struct ButtonPlate;
  static const ButtonPlate kButtonPlates[3];
  template <int P>
  void pressPlate(int button);
  template <int P>
  void plateRest();  // Button1_MODORU, Button2_MODORU, ButtonPass3_MODORU
  // Shows button b's pressed picture unless the previous press still shows; false when busy.
  bool press(SceneObject plate, const Array<Picture>& pictures, int b);

  // Step pads.
  struct StepPad;
  static const StepPad kStepPads[4];
  template <int P>
  void pressPad(int mark);
  template <int P>
  void padRest();  // TIKA1_MODORU ... TIKA4_MODORU

  // Tile sets.
  void Iroiro1_CHECK();
  void Iroiro2_CHECK();
  void Iroiro3_CHECK();
  struct TileSet;
  static const TileSet kTileSets[3];
  void tapTile(const TileSet& set, int tile);
  template <int S>
  void tapTileIn(int tile);             // a tap on tile `tile` of set S
  void checkTiles(const TileSet& set);  // the solved signal when every tile shows its target face
  // Turns a tile to its next face among the first `faces` entries of its array.
  static void turnTile(SceneObject tile, const Array<Picture>& faces, int count);

  // Light panels.
  void Tentou1_Change(int tentou1No);
  void Tentou2_Change(int tentou2No);
  void Tentou3_Change(int tentou3No);
  void Tentou4_Change(int tentou4No);
  struct LightPanel;
  static const LightPanel kLightPanels[4];
  void toggleLight(const LightPanel& panel, int light);

  static void bindDials(Binder<ButtonPassManager>& b);
  static void bindSequences(Binder<ButtonPassManager>& b);
  static void bindStepPads(Binder<ButtonPassManager>& b);
  static void bindTiles(Binder<ButtonPassManager>& b);
  static void bindLights(Binder<ButtonPassManager>& b);
};

}  // namespace tobira::game
