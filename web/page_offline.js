// The page offline and installable: the service worker of the build (service_worker.js,
// made by web/page_version.cmake) keeps every file of the page. When a new build has been
// fetched while a page of the old one is open, the page says so and offers to switch: the
// new worker then takes over and the page reloads (its files saved first), so no page runs
// on files of two builds.
//
//   await lumo.offlineReady;   // the page is served by a worker whose cache is complete

let resolveReady;
export const offlineReady = new Promise((resolve) => { resolveReady = resolve; });

function version(worker) {
  return new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('message', function answer(event) {
      if (!event.data || !event.data.version) return;
      navigator.serviceWorker.removeEventListener('message', answer);
      resolve(event.data.version);
    });
    worker.postMessage('version');
  });
}

export async function startOffline({ notice, button, beforeReload }) {
  if (!('serviceWorker' in navigator) || !isSecureContext) return;
  let switching = false;
  const offer = (worker) => {
    notice.hidden = false;
    button.onclick = () => {
      switching = true;
      worker.postMessage('take-over');
    };
  };
  navigator.serviceWorker.addEventListener('controllerchange', async () => {
    if (!switching) return;
    await beforeReload();
    location.reload();
  });
  let registration;
  try {
    registration = await navigator.serviceWorker.register('service_worker.js', { updateViaCache: 'none' });
  } catch (e) {
    console.warn('lumo: no service worker, the page needs the network', e);
    return;
  }
  const watch = (worker) => worker.addEventListener('statechange', () => {
    if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
  });
  if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
  if (registration.installing) watch(registration.installing);
  registration.addEventListener('updatefound', () => watch(registration.installing));
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller)
    await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  resolveReady(await version(navigator.serviceWorker.controller));
}
