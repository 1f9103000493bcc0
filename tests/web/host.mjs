// A web host's copy of the site, as the docs tell a host to make it: the folder copied with its
// modes (cp -a) into the host's document root, and served there by web/serve.mjs as another user
// (nobody) where the tests run as root, so that a file only its owner may read is refused as a
// host's server refuses it. The browser reaches it through a switch that can take the network
// away: every request then fails as a lost connection fails it.
import {execFileSync, spawn} from 'node:child_process';
import {chmodSync, copyFileSync, mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {createServer, request as forward} from 'node:http';
import {tmpdir, userInfo} from 'node:os';
import {join} from 'node:path';

import {ended, kWait} from './browser.mjs';

// Copies `site` into a fresh document root once under each of `folders`, and serves the root.
// Returns {server, root, user, offline, close}: `server` is the switch, which the browser tests'
// withPage takes; set `offline` to take the network away.
export async function startHost(site, folders) {
  const top = mkdtempSync(join(tmpdir(), 'sculpt-host-'));
  chmodSync(top, 0o755);  // for the other user, whatever the umask
  const root = join(top, 'www');
  mkdirSync(root);
  chmodSync(root, 0o755);
  for (const folder of folders) execFileSync('cp', ['-a', site, join(root, folder)]);
  // The server's script beside the root, where the other user can read it.
  const script = join(top, 'serve.mjs');
  copyFileSync(new URL('../../web/serve.mjs', import.meta.url), script);
  chmodSync(script, 0o644);
  const asOther = process.getuid() === 0;
  const command = [process.execPath, script, root, '0'];
  const child = spawn(asOther ? 'setpriv' : command[0],
                      asOther ? ['--reuid=nobody', '--regid=nogroup', '--clear-groups', ...command] :
                                command.slice(1),
                      {stdio: ['ignore', 'pipe', 'inherit']});
  const exited = new Promise((done) => child.once('exit', done));
  const host = {root, user: asOther ? 'nobody' : userInfo().username, offline: false};
  try {
    const port = await new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error('the host\'s server did not start')), kWait);
      child.stdout.on('data', (data) => {
        const match = /127\.0\.0\.1:(\d+)/.exec(data);
        if (match) {
          clearTimeout(timer);
          done(Number(match[1]));
        }
      });
      exited.then(() => fail(new Error('the host\'s server ended')));
    });
    host.server = createServer((asked, answer) => {
      if (host.offline) {
        asked.socket.destroy();
        return;
      }
      const onward = forward({host: '127.0.0.1', port, path: asked.url, method: asked.method,
                              headers: asked.headers}, (reply) => {
        answer.writeHead(reply.statusCode, reply.headers);
        reply.pipe(answer);
      });
      onward.on('error', () => asked.socket.destroy());
      asked.pipe(onward);
    });
    await new Promise((done) => host.server.listen(0, '127.0.0.1', done));
  } catch (e) {
    child.kill();
    await ended(child, exited);
    rmSync(top, {recursive: true, force: true});
    throw e;
  }
  host.close = async () => {
    host.server.close();
    child.kill();
    await ended(child, exited);
    rmSync(top, {recursive: true, force: true});
  };
  return host;
}
