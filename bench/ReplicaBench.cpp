/*
 * Times how a server's list of 1,000 videos reaches a client in the same process over loopback,
 * and then how long one changed entry takes. Room starts both network managers in one scene, and
 * the scene runs frames only inside Room::Until, so each wait for the other side goes through that
 * loop. The byte counts come from serializing the server's list directly, not from the traffic.
 * The verdict sets the whole transfer against a JSON round trip of the same entries.
 */
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "Verdict.h"
#include "platform/core/Clock.h"
#include "platform/net/replica/NetworkManager.h"
#include "platform/scene/Scene.h"
#include "rooms/room/SyncVideoInfo.h"

namespace bench {
namespace {

using namespace platform;
using namespace platform::net;
using RidizuZO::SyncVideoInfo;

/// A room's list of videos, as the room object carries it.
class VideoList final : public NetworkBehaviour {
public:
    SyncList<SyncVideoInfo> videos{this};

    std::size_t WholeBytes() {
        NetWriter out;
        OnSerialize(out, true);
        return out.Size();
    }
    std::size_t ChangeBytes() {
        NetWriter out;
        OnSerialize(out, false);
        return out.Size();
    }
};

const Template ListTemplate{"VideoList", [](SceneObject& object) {
                                object.Add<NetworkIdentity>();
                                object.Add<VideoList>();
                            }};

SyncVideoInfo Video(int i) {
    return {.videoUrl = fmt::format("https://video.example/watch?v=clip{:06}", i),
            .videoName = fmt::format("A film of the evening, part {}", i)};
}

struct Room {
    Room() {
        Clock::Drive();
        server.Object().SetName("Server");
        server.StartServer("127.0.0.1:0");
        client.spawnPrefabs.push_back(ListTemplate);
        // The server asked for port 0, which lets the system pick a free one, so it has to be
        // started before its port can be read here.
        client.StartClient("127.0.0.1:" + std::to_string(server.Server().Port()));
        Until([&] { return client.Client().IsAuthenticated() && !server.Server().Connections().empty(); });
    }
    void Until(const std::function<bool()>& condition) {
        // The deadline is in real time, while the scene's clock is advanced 1 ms a turn, so a
        // condition that stays false throws after ten real seconds, however many frames have run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the room did not answer");
            Clock::Advance(0.001);
            scene.Update();
            scene.EndFrame();
        }
    }
    VideoList* AtClient() const {
        // Server and client share the scene, so the search goes through the client's own table of
        // spawned objects. It gives null until the object has arrived.
        for (const auto& [id, identity] : client.Client().Spawned()) {
            if (auto* list = identity->Object().Get<VideoList>()) return list;
        }
        return nullptr;
    }

    // Declared first, because members are built in order and the managers' objects need a scene to
    // be created in.
    Scene scene;
    NetworkManager& server = SceneObject::Create("Server").Add<NetworkManager>();
    NetworkManager& client = SceneObject::Create("Client").Add<NetworkManager>();
};

/// A list of a thousand videos reaches a member whole, and then one change of it costs about one entry.
void SyncedListOfAThousand(benchmark::State& state) {
    for (auto _ : state) {
        Room room;
        SceneObject& object = Instantiate(ListTemplate);
        VideoList& list = object.Require<VideoList>();
        for (int i = 0; i < 1000; ++i) list.videos.Add(Video(i));
        const std::size_t whole = list.WholeBytes();

        const double wholeSeconds = Seconds([&] {
            room.server.Server().Spawn(object);
            room.Until([&] { return room.AtClient() && room.AtClient()->videos.size() == 1000; });
        });

        // Entry 500 goes from clip000500 to clip005000. The numbers in use end at 999, so the
        // client cannot match before the change has arrived.
        list.videos.Set(500, Video(5000));
        const std::size_t change = list.ChangeBytes();
        const double changeSeconds =
            Seconds([&] { room.Until([&] { return room.AtClient()->videos[500] == Video(5000); }); });

        // The reference: the same list written and read as the JSON of an HTTP reply.
        const double jsonSeconds = Seconds(
            [&] {
                nlohmann::json entries = nlohmann::json::array();
                for (const SyncVideoInfo& video : list.videos) {
                    entries.push_back({{"videoUrl", video.videoUrl}, {"videoName", video.videoName}});
                }
                const auto parsed = nlohmann::json::parse(entries.dump());
                benchmark::DoNotOptimize(parsed.size());
            },
            5);

        state.counters["whole_bytes"] = double(whole);
        state.counters["change_bytes"] = double(change);
        state.counters["whole_ms"] = wholeSeconds * 1000;
        state.counters["change_ms"] = changeSeconds * 1000;
        state.counters["json_ms"] = jsonSeconds * 1000;
        Verdict(state, "a whole 1,000-entry list to a member over loopback, in JSON round trips of it",
                wholeSeconds / jsonSeconds, 3);
    }
}
BENCHMARK(SyncedListOfAThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
