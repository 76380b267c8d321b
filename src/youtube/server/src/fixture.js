// Canned replies for tests: one file "replies.json" in the folder, read at start. It can fail on purpose: a command
// may be slowed, a numbered call of it may fail, and numbered sign-in polls may be dropped.
//
// {
//   "readyAfter": 0,                                  startUpJs polls answered "Innertube initializing" first
//   "login": { "userCode": "...", "verificationUrl": "https://...", "signedInAfter": 2, "dropPolls": [3] },
//                                                     without it no sign-in starts, and the user stays signed out
//   "account": { ... }, "channel": "UC...",
//   "lists": { "getHomeFeeds": [[...], [...]], "getPlaylist?id=PL1": [[...]], "searchYouTube": [[...]] },
//   "channelStatus": { "UC1": { "has_home": true, ... } },
//   "basicInfo": { "videoId": { "playability_status": { ... }, "format_details": [ ... ] } },
//   "delays": { "getChannelVideos": 1500 },            milliseconds before the answer
//   "fail": { "getHomeFeedsNext": [1] }                 the numbered calls of a command answer 500
// }

'use strict';

const fs = require('node:fs');
const path = require('node:path');

class Failure extends Error {
    constructor(message, status = 500) {
        super(message);
        this.status = status;
    }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class FixtureProvider {
    constructor(folder) {
        this.replies = JSON.parse(fs.readFileSync(path.join(folder, 'replies.json'), 'utf8'));
        this.requests = [];
        this.calls = {};
        this.positions = {};
        this.startPolls = 0;
        this.polls = 0;
        this.loggingPolls = 0;
        this.status = 'NOT_LOGGED_IN';
    }

    record(url) {
        if (!url.startsWith('/fixtureRequests')) this.requests.push(url);
    }

    async before(command) {
        this.calls[command] = (this.calls[command] ?? 0) + 1;
        const delay = this.replies.delays?.[command];
        if (delay) await sleep(delay);
        if (this.replies.fail?.[command]?.includes(this.calls[command])) throw new Failure(`${command} failed on purpose`);
    }

    async startUp(folder) {
        if (!folder) throw new Failure('No user folder', 400);
        await this.before('startUpJs');
        this.startPolls += 1;
        return this.startPolls > (this.replies.readyAfter ?? 0) ? 'Innertube initialized' : 'Innertube initializing';
    }

    async loginStatus() {
        this.polls += 1;
        const login = this.replies.login ?? {};
        if (login.dropPolls?.includes(this.polls)) throw new Failure('Poll dropped on purpose');
        if (this.status === 'LOGGING_IN' && ++this.loggingPolls > (login.signedInAfter ?? 1)) {
            this.status = 'LOGGED_SUCCESS';
        }
        const pending = this.status === 'LOGGING_IN';
        return {
            userCode: pending ? (login.userCode ?? '') : null,
            verificationUrl: pending ? (login.verificationUrl ?? '') : null,
            loginStatus: this.status,
        };
    }

    async signIn() {
        // As a sign-in that the site refuses at once: the app's own at its start changes nothing.
        if (this.replies.login === undefined) return 'OK';
        if (this.status === 'NOT_LOGGED_IN') {
            this.status = 'LOGGING_IN';
            this.loggingPolls = 0;
        }
        return 'OK';
    }

    async signOut() {
        // As the site's, a slowed sign-out is over only when it answers.
        await this.before('signOut');
        this.status = 'NOT_LOGGED_IN';
        return 'OK';
    }

    async accountInfo() {
        await this.before('getAccountInfo');
        return this.replies.account ?? { contents: { contents: [] } };
    }

    async myChannel() {
        await this.before('getMyChannel');
        if (!this.replies.channel) throw new Failure('No channel', 404);
        return this.replies.channel;
    }

    async channelStatus(id) {
        await this.before('getChannelStatus');
        return this.replies.channelStatus?.[id] ?? {};
    }

    async list(command, query, isNext) {
        await this.before(isNext ? `${command}Next` : command);
        const id = query.get('id');
        const key = id === null ? command : `${command}?id=${id}`;
        const pages = this.replies.lists?.[key] ?? this.replies.lists?.[command] ?? [];
        const position = isNext ? (this.positions[key] ?? 0) : 0;
        this.positions[key] = position + 1;
        return pages[position] ?? [];
    }

    async basicInfo(id) {
        await this.before('getBasicInfo');
        const info = this.replies.basicInfo?.[id];
        if (!info) return { playability_status: { status: 'ERROR', reason: 'Video unavailable' }, format_details: [] };
        return info;
    }

    async decipher(url) {
        await this.before('decipher');
        if (!url) throw new Failure('No url', 400);
        return url;
    }

    /// Only the fixture answers this: every request so far, as sent.
    async requestLog() {
        return this.requests;
    }
}

module.exports = { FixtureProvider };
