/*
 * Runs a server and its clients in one process and one scene, joined by real loopback connections.
 * Each Node is a NetworkManager with the same template registered; the test changes the server's
 * Counter and looks for the effect in the copy each client holds. Nothing moves by itself: Frame
 * advances the clock and updates the scene, so a test must run frames, mostly through RunUntil,
 * before it can expect anything to cross. The Wire tests at the end check reading, writing and
 * address parsing without a network.
 */
#include <chrono>
#include <iostream>
#include <thread>

#include <gmock/gmock.h>

#include "platform/core/Clock.h"
#include "platform/core/Console.h"
#include "platform/net/replica/NetworkManager.h"
#include "platform/scene/Scene.h"

namespace platform::net {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A behaviour with one of each thing that crosses: values with hooks, a list, commands and a call to all.
class Counter final : public NetworkBehaviour {
public:
    // The names given here identify the functions on the wire: the packets built by hand further
    // down address them through MessageId of the same text. CmdRename is open to every sender,
    // while CmdAdd keeps the default, which accepts the owner alone.
    Counter() {
        RegisterCommand("CmdAdd", &Counter::CmdAdd);
        RegisterCommand("CmdRename", &Counter::CmdRename, CommandSenders::Anyone);
        RegisterClientCall("RpcPing", &Counter::RpcPing);
    }

    // The first argument ties each value to this behaviour and the second is its starting value.
    // Just count has a hook; changes to label are seen by reading it.
    SyncVar<int> count{this, 0, &Counter::OnCount};
    SyncVar<std::string> label{this, "start"};
    SyncList<std::string> items{this};

    // From here on, plain members that are not synchronised. Each copy records what happened to
    // it, and the tests compare these records.
    std::vector<std::pair<int, int>> countHooks;
    std::vector<Bytes> pings;
    std::vector<int> renamedBy;
    int started = 0;

    // Adds instead of assigning, so a command that ran twice or came from the wrong sender stays
    // visible in the sum.
    void CmdAdd(int amount) { count = count + amount; }
    // The caller passes only the name. The connection is filled in at the server, so a client
    // cannot state who it is.
    void CmdRename(NetworkConnection& sender, std::string name) {
        renamedBy.push_back(sender.connectionId());
        label = std::move(name);
    }
    void RpcPing(Bytes data) { pings.push_back(std::move(data)); }

private:
    void OnCount(int before, int now) {
        // Every value of the message is in place before a hook runs.
        countHooks.emplace_back(before, now);
    }
    void OnStartClient() override { ++started; }
};

const Template CounterTemplate{"Counter", [](SceneObject& object) {
                                   object.Add<NetworkIdentity>();
                                   object.Add<Counter>();
                               }};

class Node final : public NetworkManager {
public:
    // The server sends which template an object comes from, and a client needs the same one
    // registered to build its copy.
    Node() { spawnPrefabs.push_back(CounterTemplate); }
    int disconnects = 0;

private:
    void OnClientDisconnect() override { ++disconnects; }
};

class Replica : public testing::Test {
protected:
    // Port 0 lets the system choose a free port, which Address reads back for the clients.
    // Warnings and errors are collected and shown only if the test fails, since some tests provoke
    // them on purpose.
    Replica() {
        Clock::Drive();
        console::SetSink([this](console::Severity severity, std::string_view text) {
            if (severity != console::Severity::Info) log.emplace_back(text);
        });
        EXPECT_TRUE(server.StartServer("kcp:\\\\127.0.0.1:0"));
    }
    ~Replica() override {
        // The sink points into this fixture, so it is replaced before the members are destroyed;
        // whatever they log while going no longer reaches the collected lines.
        console::SetSink({});
        if (HasFailure()) {
            for (const std::string& line : log) std::cerr << line << "\n";
        }
    }

    Node& AddNode(const std::string& name) { return SceneObject::Create(name).Add<Node>(); }
    std::string Address() const { return "kcp:\\\\127.0.0.1:" + std::to_string(server.Server().Port()); }

    Node& Join(const std::string& name) {
        Node& node = AddNode(name);
        // Counted before the client starts, so that the wait below can tell the new connection
        // from earlier ones. This needs a steady count: a connection that left during the wait
        // would hide the one that came.
        const std::size_t before = server.Server().Connections().size();
        EXPECT_TRUE(node.StartClient(Address()));
        // Both ends know of the connection.
        EXPECT_TRUE(
            RunUntil([&] { return node.Client().IsAuthenticated() && server.Server().Connections().size() > before; }));
        return node;
    }

    /// Frames until the condition holds, for at most five seconds of real time.
    bool RunUntil(const std::function<bool()>& condition) {
        // The limit is real time, because datagrams take real time to arrive however far the
        // driven clock has moved. The condition is asked after a frame, so at least one frame runs
        // even if it already held.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            Frame();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void Frame() {
        // The clock moves first, so the update sees the new time. Each frame counts as 16 ms
        // whatever it really took.
        Clock::Advance(0.016);
        scene.Update();
        scene.EndFrame();
    }
    // For checks that nothing more arrives, which RunUntil cannot make because it stops at the
    // first success. The 30 frames are 0.48 s on the driven clock and at least 30 ms of real time.
    void Settle() {
        for (int i = 0; i < 30; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Gives the first counter among the client's objects, or null while there is none. Tests ask
    // again each time instead of keeping the pointer, since the copy goes when the server destroys
    // its original.
    static Counter* CounterOf(NetworkClient& client) {
        for (const auto& [netId, identity] : client.Spawned()) {
            if (auto* counter = identity->Object().Get<Counter>()) return counter;
        }
        return nullptr;
    }

    // Creates the object on the server's side and spawns it for the clients. Without an owner, no
    // client may send it CmdAdd.
    Counter& SpawnCounter(NetworkConnection* owner = nullptr) {
        SceneObject& object = Instantiate(CounterTemplate);
        EXPECT_TRUE(server.Server().Spawn(object, owner));
        return object.Require<Counter>();
    }

    // The order of these members matters: the server's initialiser already creates an object and
    // adds a Node to it, so the log and the scene have to exist by then.
    std::vector<std::string> log;
    Scene scene;
    Node& server = AddNode("Server");
};

TEST_F(Replica, SpawnedObjectsCarryTheirStateAndFollowItsChanges) {
    Node& first = Join("First");
    Counter& original = SpawnCounter();
    original.count = 3;
    original.items.Add("a");
    Node& second = Join("Second");  // Joins after the change, and gets it with the object.

    ASSERT_TRUE(RunUntil([&] { return CounterOf(first.Client()) && CounterOf(second.Client()); }));
    for (Node* node : {&first, &second}) {
        Counter& copy = *CounterOf(node->Client());
        EXPECT_EQ(copy.count, 3);
        EXPECT_EQ(copy.started, 1);
        EXPECT_THAT(copy.items.Items(), ElementsAre("a"));
    }
    // A whole state runs the hooks of the values that differ from the defaults.
    EXPECT_THAT(CounterOf(second.Client())->countHooks, ElementsAre(std::pair(0, 3)));

    original.count = 5;
    original.label = "five";
    original.count = 5;  // The same value again changes nothing.
    // Waits for count alone and then checks label without another wait, so both changes must be in
    // place together. The single pair of 3 and 5 shows that neither the repeated assignment nor
    // the label caused another call of the hook.
    ASSERT_TRUE(RunUntil([&] { return CounterOf(second.Client())->count == 5; }));
    EXPECT_EQ(CounterOf(second.Client())->label.Value(), "five");
    EXPECT_THAT(CounterOf(second.Client())->countHooks, ElementsAre(std::pair(0, 3), std::pair(3, 5)));

    server.Server().Destroy(original.Object());
    EXPECT_TRUE(RunUntil([&] { return !CounterOf(first.Client()) && !CounterOf(second.Client()); }));
}

TEST_F(Replica, ListEditsArriveInOrder) {
    Node& member = Join("Member");
    Counter& original = SpawnCounter();
    ASSERT_TRUE(RunUntil([&] { return CounterOf(member.Client()); }));

    for (const char* item : {"a", "b", "c", "d"}) original.items.Add(item);
    Frame();
    // Each edit counts on the one before. Inserting gives first, a, b, c, d; index 2 is now b and
    // becomes B; index 4 is d and goes, which leaves first, a, B, c. Applied in another order, the
    // same edits would hit other elements.
    original.items.Insert(0, "first");
    original.items.Set(2, "B");
    original.items.RemoveAt(4);
    ASSERT_TRUE(RunUntil([&] { return CounterOf(member.Client())->items[0] == "first"; }));
    EXPECT_THAT(CounterOf(member.Client())->items.Items(), ElementsAre("first", "a", "B", "c"));

    // Clearing and adding fall into the same frame, so the copy must go from four elements to just
    // the new one.
    original.items.Clear();
    original.items.Add("only");
    ASSERT_TRUE(RunUntil([&] { return CounterOf(member.Client())->items.size() == 1; }));
    EXPECT_THAT(CounterOf(member.Client())->items.Items(), ElementsAre("only"));

    // A change in the frame in which someone joins is neither lost nor doubled for them.
    original.items.Add("late");
    Node& late = Join("Late");
    ASSERT_TRUE(RunUntil([&] { return CounterOf(late.Client()) && CounterOf(member.Client())->items.size() == 2; }));
    // Gives a doubled edit time to show. If the newcomer received the list with "late" already in
    // it and then the addition as well, it would end up with only, late, late.
    Settle();
    EXPECT_THAT(CounterOf(late.Client())->items.Items(), ElementsAre("only", "late"));
    EXPECT_THAT(CounterOf(member.Client())->items.Items(), ElementsAre("only", "late"));
}

TEST_F(Replica, CommandsComeFromTheirOwnerUnlessAnyoneMaySend) {
    Node& owner = Join("Owner");
    Node& other = Join("Other");
    // Takes the first entry for the connection of Owner, which joined first. The two isOwned
    // checks below confirm that the right client was picked.
    NetworkConnection& ownerAtServer = *server.Server().Connections().begin()->second;
    Counter& original = SpawnCounter(&ownerAtServer);
    ASSERT_TRUE(RunUntil([&] { return CounterOf(owner.Client()) && CounterOf(other.Client()); }));
    EXPECT_TRUE(CounterOf(owner.Client())->isOwned());
    EXPECT_FALSE(CounterOf(other.Client())->isOwned());

    // The command that must be refused goes out first. If it were accepted, count would pass 2 and
    // end at 102; the frames of Settle leave time for that to show after the wait has succeeded.
    CounterOf(other.Client())->SendCommand(&Counter::CmdAdd, 100);
    CounterOf(owner.Client())->SendCommand(&Counter::CmdAdd, 2);
    CounterOf(other.Client())->SendCommand(&Counter::CmdRename, "theirs");
    ASSERT_TRUE(RunUntil([&] { return original.count == 2 && original.label.Value() == "theirs"; }));
    Settle();
    EXPECT_EQ(original.count, 2);
    ASSERT_EQ(original.renamedBy.size(), 1u);
    // The recorded sender is the connection the command came in on, not the object's owner.
    EXPECT_NE(original.renamedBy[0], ownerAtServer.connectionId());

    original.CallOnClients(&Counter::RpcPing, Bytes{1, 2, 3});
    ASSERT_TRUE(RunUntil(
        [&] { return !CounterOf(owner.Client())->pings.empty() && !CounterOf(other.Client())->pings.empty(); }));
    EXPECT_THAT(CounterOf(other.Client())->pings, ElementsAre(Bytes{1, 2, 3}));
}

TEST_F(Replica, AConnectionThatGoesTakesItsPlayerWithIt) {
    Node& leaving = Join("Leaving");
    Node& staying = Join("Staying");
    // Gives each connection a player of its own, so both clients should see two objects: their own
    // and the other's.
    for (const auto& [id, connection] : server.Server().Connections()) {
        SceneObject& player = Instantiate(CounterTemplate);
        ASSERT_TRUE(server.Server().AddPlayerForConnection(*connection, player));
    }
    ASSERT_TRUE(
        RunUntil([&] { return staying.Client().Spawned().size() == 2 && leaving.Client().Spawned().size() == 2; }));
    EXPECT_NE(leaving.Client().LocalPlayer(), nullptr);
    EXPECT_NE(leaving.Client().LocalPlayer(), staying.Client().LocalPlayer());

    leaving.StopClient();
    // Stopping a client takes effect within the call: the disconnect is reported and its objects
    // are gone before another frame runs.
    EXPECT_EQ(leaving.disconnects, 1);
    EXPECT_THAT(leaving.Client().Spawned(), IsEmpty());
    // The server learns of the departure over the network, removes that player and tells the
    // remaining client, so both counts drop from 2 to 1.
    EXPECT_TRUE(
        RunUntil([&] { return staying.Client().Spawned().size() == 1 && server.Server().Spawned().size() == 1; }));
    EXPECT_NE(staying.Client().LocalPlayer(), nullptr);

    server.StopServer();
    // Here the client is the one that has to be told, so unlike after StopClient the disconnect
    // needs frames to arrive.
    EXPECT_TRUE(RunUntil([&] { return staying.disconnects == 1; }));
    EXPECT_THAT(staying.Client().Spawned(), IsEmpty());
}

TEST_F(Replica, APacketThatDoesNotReadDisconnectsOnlyItsSender) {
    Node& member = Join("Member");
    Counter& original = SpawnCounter();
    ASSERT_TRUE(RunUntil([&] { return CounterOf(member.Client()); }));

    // Wraps arbitrary argument bytes in a well-formed command, so that a packet is wrong in just
    // the part its case is about.
    const auto command = [](std::uint32_t netId, std::uint8_t behaviour, std::uint16_t function, Bytes args) {
        return Pack(
            messages::Command{{.netId = netId, .behaviour = behaviour, .function = function, .arguments = args}});
    };
    // Written field by field because Pack would put in the true length of the arguments. This one
    // announces 0x7FFFFFFF bytes and ends there.
    NetWriter lyingLength;
    lyingLength.Put(MessageIdOf<messages::Command>);
    lyingLength.Put(original.netId());
    lyingLength.Put(std::uint8_t{0});
    lyingLength.Put(MessageId("CmdAdd"));
    lyingLength.Put(std::uint32_t{0x7FFFFFFF});
    // The text has length 1, stored with its lowest byte first, and reads as "x". The "!" left
    // after it makes the packet invalid.
    const Bytes trailing = command(original.netId(), 0, MessageId("CmdRename"), {1, 0, 0, 0, 'x', '!'});
    NetWriter rename;
    rename.Put(std::uint32_t{1 << 30});  // A text that claims a gigabyte.
    const std::vector<std::pair<const char*, Bytes>> packets = {
        {"noise", {0xde, 0xad, 0xbe, 0xef, 0x01}},
        {"one byte", {0x01}},
        {"unknown behaviour", command(original.netId(), 7, MessageId("CmdAdd"), {1, 0, 0, 0})},
        {"unknown command", command(original.netId(), 0, 0x1234, {})},
        {"short arguments", command(original.netId(), 0, MessageId("CmdRename"), {1, 0})},
        {"lying length", lyingLength.Take()},
        {"trailing byte", trailing},
        {"huge text", command(original.netId(), 0, MessageId("CmdRename"), rename.Take())},
    };
    for (const auto& [what, packet] : packets) {
        SCOPED_TRACE(what);
        Node& rogue = Join(what);
        // Goes straight to the transport, past SendCommand, so the server receives exactly these
        // bytes.
        ASSERT_TRUE(
            rogue.Client().Transport().Send(rogue.Client().Connection()->connectionId(), Channel::Reliable, packet));
        // Only the well-behaved member may remain. Waiting for that also gives the next Join a
        // steady count to start from.
        EXPECT_TRUE(RunUntil([&] { return rogue.disconnects == 1 && server.Server().Connections().size() == 1; }));
        // Takes the finished client out of the scene, so it is not updated during the cases that
        // follow.
        rogue.Object().Destroy();
    }
    // A refused command must leave no trace, not even the "x" that could be read before the
    // trailing byte.
    EXPECT_EQ(original.count, 0);
    EXPECT_EQ(original.label.Value(), "start");

    // The room goes on for the others.
    original.count = 7;
    EXPECT_TRUE(RunUntil([&] { return CounterOf(member.Client())->count == 7; }));
    EXPECT_EQ(member.disconnects, 0);
}

TEST(Wire, ReadingChecksEveryLength) {
    const auto bytes = [](std::initializer_list<std::uint8_t> list) { return Bytes(list); };
    // Lengths are four bytes, lowest first. The text claims 5 characters and has 2; the list
    // claims 0x0fffffff elements with one byte left; a flag may be 0 or 1; the number has two of
    // its four bytes.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"a text longer than its message", bytes({5, 0, 0, 0, 'a', 'b'})},
        {"a list of more elements than bytes", bytes({0xff, 0xff, 0xff, 0x0f, 1})},
        {"a flag of 2", bytes({2})},
        {"a number cut short", bytes({1, 2})},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        NetReader in(data);
        // The type to read is picked by a word in the case's name, so renaming a case can change
        // what it tests. A name without "text", "list" or "flag" is read as a number.
        const std::string_view name(what);
        if (name.find("text") != std::string_view::npos) {
            EXPECT_THROW(in.Read<std::string>(), WireError);
        } else if (name.find("list") != std::string_view::npos) {
            EXPECT_THROW(in.Read<std::vector<std::string>>(), WireError);
        } else if (name.find("flag") != std::string_view::npos) {
            EXPECT_THROW(in.Read<bool>(), WireError);
        } else {
            EXPECT_THROW(in.Read<std::uint32_t>(), WireError);
        }
    }

    // Values carry no type of their own, so they must be read in the order and with the types they
    // were written. ExpectEnd then confirms that the reads used up every byte.
    NetWriter out;
    out.Put(std::string("zorvix"));
    out.Put(std::vector<std::string>{"a", "bc"});
    out.Put(-2.5);
    NetReader in(out.Data());
    EXPECT_EQ(in.Read<std::string>(), "zorvix");
    EXPECT_THAT(in.Read<std::vector<std::string>>(), ElementsAre("a", "bc"));
    EXPECT_EQ(in.Read<double>(), -2.5);
    EXPECT_NO_THROW(in.ExpectEnd());
}

TEST(Wire, RoomAddressesParse) {
    // An address without a port is valid and gets the default one. The doubled backslashes are C++
    // escapes: the text itself holds two after the colon.
    EXPECT_EQ(RoomEndpoint::Parse("kcp:\\\\10.0.0.7")->port, RoomEndpoint::DefaultPort);
    const auto endpoint = RoomEndpoint::Parse("kcp:\\\\127.0.0.1:9000");
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->host, "127.0.0.1");
    EXPECT_EQ(endpoint->port, 9000);
    // Refused are an empty text, a missing host, a port that is no number, one above 65535, and a
    // host with a slash in it.
    for (const char* bad : {"", "kcp:\\\\", "kcp:\\\\host:port", "kcp:\\\\host:70000", "kcp:\\\\a/b:1"}) {
        EXPECT_FALSE(RoomEndpoint::Parse(bad)) << bad;
    }
}

}  // namespace
}  // namespace platform::net
