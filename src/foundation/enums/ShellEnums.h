#pragma once

#include "platform/core/EnumNames.h"

// Menus, prompts, input and the choices of the settings panel.
// Names and values are stored or sent as they stand, spelling included: change neither.

namespace RidizuZO {

NAMED_ENUM(Language, English, ChineseSimplified, ChineseTraditional, Korean, Japanese, German, French, Spanish,
           Russian);

/// The sounds of the interface.
NAMED_ENUM(AudioType, ButtonHover, ButtonClick, KeyboardHover, KeyboardPress, KeyboardBackspace, KeyboardSwitch);

/// The buttons of the main menu.
NAMED_ENUM(MainButtonClickType, Home, Dir, Recenter, Favorite, Cinema);

/// The prompt that the settings root shows.
NAMED_ENUM(SettingRootType, None, SubtitleAndControllerSettings, ControllerAndHandTutorials, VolumeGainTips,
           ThumbStickTip, AudioError, VideoError);

/// The tutorials for each kind of input.
NAMED_ENUM(TutorialType, HandTutorial, ControllerTutorial, QuilcastControlerTutorial);

/// The prompts that follow start-up.
NAMED_ENUM(TutorialsType, None, StartTutorial, NewFeature, RemoteMsgTutorial, ScoreTutorial);

/// The pages of the settings panel, and its choices.
NAMED_ENUM(GlobalPageType, General, Playback, Display, Control);
NAMED_ENUM(UserLogLevel, None, Error, Warning, Info);
NAMED_ENUM(HttpMaxConn, One = 1, Three = 3, Auto = 0);
NAMED_ENUM(RefreshRate, Auto, SixtyHZ, SeventyTwoHZ, NintyHZ);
NAMED_ENUM(AntiAliasingLevel, Two = 2, Four = 4, Eight = 8);
NAMED_ENUM(ResolutionScale, OneDotTwo, OneDotFive, OldOneDotEight, TwoDotZero, NewOneDotEight, Auto = 10);

/// How much a line of the log matters; lower is graver.
NAMED_ENUM(LogLevel, None = -1, Fatal, Error, Warning, Info, Status, V, Debug, Trace, Stats);

/// Input.
NAMED_ENUM(Hand, HandLeft, HandRight);
NAMED_ENUM(ScrollDirection, Up, Down, Left, Right, None);

/// The keys of a numeric pad; a digit's value is the digit.
NAMED_ENUM(NumberType, Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Clear, BackSpace);

}  // namespace RidizuZO
