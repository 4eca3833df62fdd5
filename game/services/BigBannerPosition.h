// Side of the screen for the large banner.
#pragma once

enum class BigBannerPosition { Left = 0, Right = 1 };
