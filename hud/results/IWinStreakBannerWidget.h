#pragma once

namespace Tarnwick::Spades {

// The league's win-streak banner as the results popups see it: they create the banner's asset and ask
// whichever component of it implements this to show the league's current multiplier and animate.
class IWinStreakBannerWidget {
public:
    virtual ~IWinStreakBannerWidget() = default;
    virtual void SetupWidget() = 0;
};

}  // namespace Tarnwick::Spades
