// The local YouTube server. It answers commands on 127.0.0.1, at the port that YOUTUBESERVERPORT names, with text or
// JSON: on the socket that the app hands it as the descriptor YOUTUBESERVERLISTENFD when there is one, else on a
// socket of its own. A provider does the work: the live one talks to the site, the fixture one answers from canned
// replies in the folder that YOUTUBESERVERFIXTURES names. No failure of a provider ends the process.
//
// It holds the user's account, and any program or web page on this machine can reach loopback. So it answers only
// requests that name its own loopback address as their Host (a page of a rebound name does not), that carry no Origin
// (the app sends none; a browser does), and that carry the secret which the app made for this run and handed over on
// the pipe that YOUTUBESERVERSECRETFD names, as "Authorization: Bearer" followed by the secret. What changes the account is a POST; the
// rest are GETs.

'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const { FixtureProvider } = require('./fixture.js');

/// Commands that page, by the name of their next page. The server keeps the position; the app sends no token.
const NextOf = {
    getHomeFeedsNext: 'getHomeFeeds',
    getPlaylistNext: 'getPlaylist',
    getSubscriptionsNext: 'getSubscriptions',
    getChannelsNext: 'getChannels',
    getChannelHomeNext: 'getChannelHome',
    getChannelVideosNext: 'getChannelVideos',
    getChannelPlaylistsNext: 'getChannelPlaylists',
    getChannelPodcastsNext: 'getChannelPodcasts',
    getHistoryNext: 'getHistory',
    getLikedVideosNext: 'getLikedVideos',
    getWatchLaterNext: 'getWatchLater',
    searchNext: 'searchYouTube',
};
const Lists = new Set([...Object.values(NextOf), 'getPlaylists']);
/// Commands that change the server's state beyond a list's position.
const Posts = new Set(['startUpJs', 'signIn', 'signOut']);

function log(...parts) {
    console.log(new Date().toISOString(), ...parts);
}

function makeProvider() {
    const fixtures = process.env.YOUTUBESERVERFIXTURES;
    if (fixtures) return new FixtureProvider(fixtures);
    // The live provider pulls in the site's client, which the fixture runs never need.
    const { LiveProvider } = require('./live.js');
    return new LiveProvider();
}

function send(response, status, body) {
    const isText = typeof body === 'string';
    const text = isText ? body : JSON.stringify(body);
    response.writeHead(status, { 'Content-Type': isText ? 'text/plain; charset=utf-8' : 'application/json' });
    response.end(text);
}

async function answer(provider, command, query) {
    if (command === 'startUpJs') return provider.startUp(query.get('param') ?? '', query.get('useQuest3') === 'True');
    if (command === 'getloginStatus') return provider.loginStatus();
    if (command === 'signIn') return provider.signIn();
    if (command === 'signOut') return provider.signOut();
    if (command === 'getAccountInfo') return provider.accountInfo();
    if (command === 'getMyChannel') return provider.myChannel();
    if (command === 'getChannelStatus') return provider.channelStatus(query.get('id') ?? '');
    if (command === 'getBasicInfo') return provider.basicInfo(query.get('video_id') ?? '', query.get('client') ?? '');
    if (command === 'fixtureRequests' && provider.requestLog) return provider.requestLog();
    if (command === 'decipher') return provider.decipher(query.get('url') ?? '');
    // An empty term, which the app asks for before its first search, finds nothing, and asks nothing of the site.
    if ((command === 'searchYouTube' || command === 'searchNext') && !query.get('query')) return [];
    if (Lists.has(command)) return provider.list(command, query, false);
    if (command in NextOf) return provider.list(NextOf[command], query, true);
    return undefined;
}

/// Why a request is refused, or null when it may be answered.
function refusal(request, port, secret) {
    const host = (request.headers.host ?? '').toLowerCase();
    if (host !== `127.0.0.1:${port}` && host !== `localhost:${port}`) return [403, 'Not this server'];
    if (request.headers.origin !== undefined) return [403, 'No pages'];
    const given = Buffer.from(request.headers.authorization ?? '');
    const expected = Buffer.from(`Bearer ${secret}`);
    if (given.length !== expected.length || !crypto.timingSafeEqual(given, expected)) return [401, 'No secret'];
    return null;
}

/// The whole secret from its pipe, which is closed then; a variable of the environment would stay readable in
/// /proc for the life of the process.
function readSecret(fd) {
    if (!(fd >= 0)) return '';
    try {
        return fs.readFileSync(fd, 'utf8');
    } catch (error) {
        log('The secret cannot be read:', error.message);
        return '';
    } finally {
        try {
            fs.closeSync(fd);
        } catch {}
    }
}

function main() {
    const port = Number.parseInt(process.env.YOUTUBESERVERPORT ?? '', 10);
    if (!(port > 0 && port < 65536)) {
        log('YOUTUBESERVERPORT is not a port:', process.env.YOUTUBESERVERPORT);
        process.exit(2);
    }
    const secret = readSecret(Number.parseInt(process.env.YOUTUBESERVERSECRETFD ?? '', 10));
    if (secret.length < 32) {
        log('The secret on YOUTUBESERVERSECRETFD is missing or too short');
        process.exit(2);
    }
    const listenFd = Number.parseInt(process.env.YOUTUBESERVERLISTENFD ?? '', 10);
    const provider = makeProvider();
    process.on('uncaughtException', (error) => log('uncaught:', error?.stack ?? error));
    process.on('unhandledRejection', (error) => log('unhandled:', error?.stack ?? error));

    const server = http.createServer((request, response) => {
        request.resume();  // No command reads a body.
        const refused = refusal(request, port, secret);
        if (refused) {
            log('refused:', refused[1]);
            return send(response, refused[0], refused[1]);
        }
        const address = new URL(request.url ?? '/', 'http://localhost');
        const command = address.pathname.slice(1);
        const method = Posts.has(command) ? 'POST' : 'GET';
        if (request.method !== method) return send(response, 405, `Only ${method}`);
        provider.record?.(request.url ?? '');
        answer(provider, command, address.searchParams).then(
            (body) => {
                if (body === undefined) return send(response, 404, `Unknown command ${command}`);
                send(response, 200, body ?? '');
            },
            (error) => {
                log(command, 'failed:', error?.message ?? error);
                send(response, error?.status ?? 500, String(error?.message ?? error));
            },
        );
    });
    server.on('error', (error) => {
        log('cannot listen:', error.message);
        process.exit(3);
    });
    const listening = () => log('listening on 127.0.0.1:' + port);
    if (listenFd >= 0) server.listen({ fd: listenFd }, listening);
    else server.listen(port, '127.0.0.1', listening);
}

main();
