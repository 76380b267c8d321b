#include "youtube/YoutubeRig.h"
