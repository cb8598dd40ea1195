// SPDX-License-Identifier: MIT
#include "app/frmMiddle.h"
#include "picture/Animation.h"
#include "platform/FormGroup.h"

namespace orrelin {

void TfrmMiddle::PlayAnimation()
{
    Playing.reset();
    // The first frame is on the panel: an animation only ever follows a picture that opened.
    if (ImagePath.isEmpty() || !CurrentImage || CurrentImage->isNull())
        return;
    Playing = std::make_unique<Animation>(ImagePath);
    connect(Playing.get(), &Animation::FrameShown, this, &TfrmMiddle::ShowAnimationFrame);
    // A still picture has nothing to play: its animation goes once that is known. One that
    // played to its end stays, ended, on its last frame.
    connect(Playing.get(), &Animation::Finished, this, [this, animation = Playing.get()] {
        if (Playing.get() == animation && !animation->Animated())
            Playing.release()->deleteLater();
    });
    UpdateAnimationPause();
}

void TfrmMiddle::StopAnimation()
{
    Playing.reset();
}

void TfrmMiddle::UpdateAnimationPause()
{
    if (Playing)
        Playing->SetPaused(RolledUp || Group().isMinimized());
}

void TfrmMiddle::ShowAnimationFrame(const QImage &frame)
{
    JoinFullPicture();
    CurrentImage = frame;
    // The halved copies were made from the frame before.
    Image2Levels.Clear();
    Image2->update();
}

} // namespace orrelin
