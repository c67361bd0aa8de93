#pragma once
// Small routines every window may call: the logged-on user's name, the sound
// player, the single-instance guard and the platform family test.

#include <QString>

namespace qm {

class InstanceGuard;
class MessageBoxes;
class SoundPlayer;
class UserNameSource;

// The logged-on user's name, asked of userNames once and then kept
// for the whole run. A failed or empty answer is not kept, so the next call
// asks again.
QString gbl_GetUserName(UserNameSource &userNames);

// Starts the WAVE resource with this id (":/sound/<id>.wav") without waiting,
// stopping a sound still playing, then lets pending events run once. A
// missing resource is silent.
void gbl_PlayWave(SoundPlayer &sound, int id);

// The message a second copy shows before it ends.
QString previousInstanceMessage();

// Returns true when an earlier copy is running: this copy has then told the
// user ("The program is already in use!", OK only, the application title),
// asked the earlier copy to come to the front, and must end before it shows
// any window. Returns false when this copy is the only one.
bool gbl_CheckPrevInstance(InstanceGuard &guard, MessageBoxes &boxes);

// The question every main window asks before it closes, "Quit Quillmark
// Now?" with OK and Cancel; true when the user answers OK.
bool confirmQuit(MessageBoxes &boxes);

// Forgets the cached user name; for tests.
void resetUserNameCache();

} // namespace qm
