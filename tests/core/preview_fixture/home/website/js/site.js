// Every page of the site runs this: it marks that it ran, and tells the
// console once the page shows whole (its stylesheet, picture and font).
window.siteScript = 'ran';
(function () {
  let told = false;
  function tell() {
    const title = document.getElementById('title');
    const logo = document.getElementById('logo');
    if (told || !title || !logo)
      return;
    const font = [...document.fonts].some(f => f.family.replace(/"/g, '') === 'Fixture Square' && f.status === 'loaded');
    if (getComputedStyle(title).color !== 'rgb(1, 2, 3)' || logo.naturalWidth !== 4 || !font)
      return;
    told = true;
    console.log('site-check ' + document.title + ' whole');
  }
  addEventListener('load', tell);
  document.fonts.addEventListener('loadingdone', tell);
})();
