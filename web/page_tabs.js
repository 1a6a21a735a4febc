// One machine per browser profile, as the terminal program keeps one calculator per folder:
// the tab holding the lock "lumo-machine" (Web Locks) runs it. A second tab starts no machine;
// it says that the machine is open in another tab and offers to take it over. Taken over, the
// first tab stops its machine, saves its files and says "released" on the broadcast channel;
// only then does the new tab read the saved files and start. A tab left waiting starts by
// itself once the other tab is closed.
//
//   const guarded = await holdMachine({ askToTakeOver, takenAway });
//
// askToTakeOver() resolves when the user asks to take the machine over; takenAway() is called
// when another tab has taken it, and resolves once this tab's machine is stopped and saved.
const LOCK = 'lumo-machine';
// Set before a reload that is to take the machine over at once.
const TAKE_OVER = 'lumo-take-over';
// How long a tab taking over waits for the other tab's last save (a frozen or closing tab
// may never say it).
const RELEASE_LIMIT_MS = 5000;

// Resolves true once this tab holds the machine; false at once in a browser without Web
// Locks, whose tabs are not kept apart.
export async function holdMachine({ askToTakeOver, takenAway }) {
  if (!navigator.locks) return false;
  let takeOver = false;
  try {
    takeOver = sessionStorage.getItem(TAKE_OVER) === '1';
    sessionStorage.removeItem(TAKE_OVER);
  } catch (e) {
    // No session storage: the user is asked again.
  }
  const stolen = () => takenAway().then(() => tell('released'));
  if (!takeOver) {
    if (await lock({ ifAvailable: true }, stolen)) return true;
    const waiting = new AbortController();
    const freed = lock({ signal: waiting.signal }, stolen);
    const asked = await Promise.race([freed, askToTakeOver().then(() => 'asked')]);
    if (asked !== 'asked') return true;
    waiting.abort();
    if (await freed) return true;
  }
  const released = heard('released', RELEASE_LIMIT_MS);
  await lock({ steal: true }, stolen);
  await released;
  return true;
}

// Reloads the page so that it takes the machine over as soon as it loads.
export function reloadTakingOver() {
  try {
    sessionStorage.setItem(TAKE_OVER, '1');
  } catch (e) {
    // The reload then asks first.
  }
  location.reload();
}

// Resolves true once the lock is held (held then as long as the page lives), false when it
// was not given; lost() is called if another tab takes it away later.
function lock(options, lost) {
  return new Promise((resolve) => {
    let held = false;
    navigator.locks.request(LOCK, options, (granted) => {
      if (!granted) return resolve(false);
      held = true;
      resolve(true);
      return new Promise(() => {});
    }).catch(() => {
      if (held) lost();
      else resolve(false);
    });
  });
}

function tell(word) {
  if (!('BroadcastChannel' in self)) return;
  const channel = new BroadcastChannel(LOCK);
  channel.postMessage(word);
  channel.close();
}

function heard(word, limitMs) {
  return new Promise((resolve) => {
    if (!('BroadcastChannel' in self)) return setTimeout(resolve, limitMs);
    const channel = new BroadcastChannel(LOCK);
    const done = () => { clearTimeout(timer); channel.close(); resolve(); };
    const timer = setTimeout(done, limitMs);
    channel.onmessage = (event) => { if (event.data === word) done(); };
  });
}
