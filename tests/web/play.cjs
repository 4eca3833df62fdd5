// Plays the web build in Debian's chromium as a phone would: a 2400 x 1080 screen at 2.6 device
// pixels per CSS pixel, by touch. First launch through consent, the welcome bonus, the menu, the
// first level's card, the robot and the objective; then ten seconds holding the joystick forward and
// FIRE. The page's console carries the game's trace; a reload checks that the coins were kept.
// Usage: node play.cjs OUT SCREENSHOT   (OUT holds mechshift.html and its files)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [out, shot] = process.argv.slice(2);
if (!out || !shot) {
  console.error('usage: node play.cjs OUT SCREENSHOT');
  process.exit(2);
}

function fail(why) {
  console.error('test-web: ' + why);
  process.exit(1);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// The build's folder on 127.0.0.1, nothing outside it.
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.resolve(root, '.' + name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sleep = ms => new Promise(r => setTimeout(r, ms));

(async () => {
  const server = await serve(out);
  const url = `http://127.0.0.1:${server.address().port}/mechshift.html?arg=--trace&arg=/dev/stdout`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                       headless: true, args });
  } catch (e) {
    fail('the browser did not start: ' + e.message.split('\n')[0]);
  }
  const page = await browser.newPage();
  // 2400 x 1080 device pixels: a 6.5-inch phone held sideways.
  await page.setViewport({ width: 923, height: 415, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true });
  const trace = [];
  const lines = [];
  let firstFrameAt = 0, loadAt = 0;
  page.on('console', m => {
    const t = m.text();
    lines.push(t);
    if (t === 'front: first frame shown' && !firstFrameAt) firstFrameAt = Date.now();
    if (t.startsWith('{')) {
      try { trace.push(JSON.parse(t)); } catch (e) { /* a log line that looks like JSON */ }
    }
  });
  page.on('pageerror', e => lines.push('page error: ' + e.message));

  const cdp = await page.target().createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id === undefined ? i : p.id })) });
  // A question to the page that meets a navigation or a busy moment is asked again later.
  const ask = async (fn, arg, fallback) => {
    try { return await page.evaluate(fn, arg); } catch (e) { return fallback; }
  };
  const rectOf = name => ask(n => (window.Module && Module.mechshiftButtonRect)
                                  ? Module.mechshiftButtonRect(n) : null, name, null);
  const savedCoins = () => ask(() => (window.Module && Module.mechshiftSavedInt)
                                     ? Module.mechshiftSavedInt('coins', -1) : -1, null, -1);
  const centre = r => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
  async function tap(p) {
    await touch('touchStart', [p]);
    await sleep(80);
    await touch('touchEnd', []);
  }
  // Waits for the button, then taps its centre until it has gone (or `seconds` pass).
  async function tapButton(name, seconds) {
    const until = Date.now() + seconds * 1000;
    let tapped = false;
    while (Date.now() < until) {
      const r = await rectOf(name);
      if (!r && tapped) return true;
      if (r) {
        await tap(centre(r));
        tapped = true;
      }
      await sleep(400);
    }
    return tapped;
  }

  loadAt = Date.now();
  await page.goto(url);
  const started = Date.now();
  while (!firstFrameAt && Date.now() - started < 60000) await sleep(50);
  if (!firstFrameAt) fail('no frame was drawn within 60 s:\n' + lines.slice(-20).join('\n'));
  console.log(`first picture ${((firstFrameAt - loadAt) / 1000).toFixed(2)} s after the page was asked for`);

  // The first launch, as a newcomer taps through it. Steps that a build may not show (the tutorial
  // offer, the guided purchase, an interstitial) are tapped when they come.
  const steps = [
    ['ConsentScript.YesClicked', 40, true], ['welcomebonus.Onclaim', 10, true],
    ['MainMenuHandler.PlayButtonClicked', 10, true], ['TutorialOffer.NotNowClicked', 2, false],
    ['LevelCard0', 10, true], ['BuyButton', 2, false], ['YesButton', 2, false], ['PurchaseOkButton', 2, false],
    ['RobotSelectionHandler.SelectClicked', 10, true], ['Close', 8, false],
    ['ObjectiveDialogueHandler.OkButtonClicked', 60, true],
  ];
  for (const [name, seconds, needed] of steps) {
    const ok = await tapButton(name, seconds);
    if (!ok && needed) {
      await page.screenshot({ path: shot });
      fail(`no ${name} to tap within ${seconds} s (screenshot ${shot})`);
    }
  }

  // Ten seconds of play: the left thumb holds the joystick forward, the right one FIRE. The objective
  // dialog fades out first; a press made under it is not the controls'.
  await sleep(2500);
  let fire = null;
  for (let i = 0; i < 100 && !fire; ++i) {
    fire = await rectOf('GamePlayManager.OnFireDown');
    if (!fire) await sleep(200);
  }
  if (!fire) fail('FIRE never came up');
  const view = await ask(() => ({ w: window.innerWidth, h: window.innerHeight }), null, { w: 923, h: 415 });
  const stick = { x: view.w * 0.14, y: view.h * 0.72, id: 1 };
  const forward = { x: stick.x, y: stick.y - view.h * 0.12, id: 1 };
  const thumb = Object.assign(centre(fire), { id: 0 });
  const shotsBefore = trace.length;
  console.log(`holding the stick at ${stick.x},${stick.y} and FIRE at ${thumb.x},${thumb.y} of ${view.w}x${view.h}`);
  await touch('touchStart', [thumb]);
  await sleep(200);
  await touch('touchStart', [thumb, stick]);
  await sleep(200);
  await touch('touchMove', [thumb, forward]);
  for (let t = 0; t < 10; ++t) {
    await sleep(1000);
    await touch('touchMove', [thumb, forward]);
  }
  await touch('touchEnd', []);
  await page.screenshot({ path: shot });

  fs.writeFileSync(path.join(path.dirname(shot), 'trace.jsonl'), trace.map(j => JSON.stringify(j)).join('\n') + '\n');
  const has = pred => trace.some(pred);
  const problems = [];
  if (!has(j => j.kind === 'scene' && j.name === 'GamePlay') || !has(j => j.kind === 'analytics' &&
      /^StartedLevelNo/.test(j.name || j.event || '')))
    problems.push('the level did not start');
  // The miniguns' sound starts with their fire; a bullet that meets an enemy is a gun's hit event and
  // lights the HUD's hit marker.
  const shots = trace.slice(shotsBefore).filter(j => j.kind === 'sound' && j.op === 'play' &&
                                                      j.clip === 'miniGunFireSound');
  if (shots.length === 0) problems.push('no shot was fired');
  if (!has(j => (j.kind === 'activate' && /HitMarker$/.test(j.path || '') && j.value === true) ||
                (j.kind === 'event' && (j.name === 'MiniGun_FireScript_Handler.GunBulletsFired' ||
                                        j.name === 'CharacterDamage.EnemyKilled'))))
    problems.push('no enemy was hit');
  console.log(`trace: ${trace.length} lines, ${shots.length} bursts fired by touch`);

  // The coins the welcome bonus paid are in IndexedDB: a reload starts with them.
  const coins = await savedCoins();
  await sleep(1500);  // the copy to IndexedDB runs after each save
  firstFrameAt = 0;
  await page.reload();
  const again = Date.now();
  while (!firstFrameAt && Date.now() - again < 60000) await sleep(50);
  let coinsAfter = -1;
  for (let i = 0; i < 50 && firstFrameAt && coinsAfter < 0; ++i) {
    coinsAfter = await savedCoins();
    if (coinsAfter < 0) await sleep(200);
  }
  console.log(`coins ${coins} before the reload, ${coinsAfter} after`);
  if (coins <= 0 || coinsAfter !== coins) problems.push(`the coins were not kept (${coins}, then ${coinsAfter})`);

  await browser.close();
  server.close();
  if (problems.length) fail(problems.join('; ') + '\n' + lines.filter(l => !l.startsWith('{')).slice(-15).join('\n'));
  console.log('test-web: passed; screenshot ' + shot);
})().catch(e => fail(e.stack || String(e)));
