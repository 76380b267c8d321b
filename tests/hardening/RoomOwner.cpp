#include "hardening/RoomOwner.h"

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/scene/Scene.h"
#include "rooms/RoomMember.h"

namespace test {
namespace {

void StayInTheRoom(const std::string& address, const RoomOwner::Member& member) {
    platform::Scene scene;
    RoomMember owner(member.userId);
    owner.Connect(address, member.token);
    if (!RunUntil({&owner}, [&] { return owner.auth.has_value(); }, std::chrono::seconds(30))) _exit(2);
    if (member.isOwner) {
        owner.AddPlayer(RidizuZO::room::ZorvixSetRoomContextMessage{.sceneIndex = 0, .room_id = "film-night"});
    } else {
        owner.AddPlayer();
    }
    for (;;) RunUntil({&owner}, [] { return false; }, std::chrono::seconds(60));
}

}  // namespace

RoomOwner::RoomOwner(const std::string& address, const Member& member) : _id(fork()) {
    if (_id != 0) return;
    // Nothing may unwind from here into the test that forked this process, whose peers it would end.
    try {
        StayInTheRoom(address, member);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The room's owner failed: %s\n", error.what());
    }
    _exit(4);
}

RoomOwner::~RoomOwner() {
    Kill();
}

void RoomOwner::Kill() {
    if (_id <= 0) return;
    kill(_id, SIGKILL);
    waitpid(_id, nullptr, 0);
    _id = -1;
}

}  // namespace test
